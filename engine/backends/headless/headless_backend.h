#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/backend.h"

namespace engine {

// Draws nothing; keeps the web addresses it was asked to open and counts the frames it was
// asked to present, so a run can be checked. A test of the real-time loop can hide the
// "window", take over the waits for events and give presents a duration of their own, and a
// test of a fade can say that pictures are still being made.
class HeadlessBackend : public Backend {
  public:
    const char* name() const override { return "headless"; }
    void present(Engine&) override {
        ++presented;
        if (onPresent) onPresent();
    }
    void openUrl(const std::string& url) override { urls.push_back(url); }
    void quit() override { quitCalled = true; }
    bool visible() const override { return shown; }
    bool vsync() const override { return presentWaits; }
    double refreshInterval() const override { return refresh; }
    bool waitForEvents(double seconds) override { return onWait ? onWait(seconds) : false; }
    bool preparingHidden(const Engine&) const override { return preparing && preparing(); }

    std::vector<std::string> urls;
    bool quitCalled = false;
    int presented = 0;
    bool shown = true;
    double refresh = 1.0 / 60.0;  // 0: the "display" reports no rate
    bool presentWaits = false;    // what vsync() says; onPresent can make it true
    std::function<bool(double)> onWait;
    std::function<void()> onPresent;
    std::function<bool()> preparing;  // what preparingHidden() says; empty: false
};

}  // namespace engine
