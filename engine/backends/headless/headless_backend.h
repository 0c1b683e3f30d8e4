#pragma once

#include <string>
#include <vector>

#include "engine/core/backend.h"

namespace engine {

// Draws nothing; keeps the web addresses it was asked to open, so a run can be checked.
class HeadlessBackend : public Backend {
public:
    const char* name() const override { return "headless"; }
    void openUrl(const std::string& url) override { urls.push_back(url); }
    void quit() override { quitCalled = true; }

    std::vector<std::string> urls;
    bool quitCalled = false;
};

}  // namespace engine
