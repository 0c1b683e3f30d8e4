#pragma once

#include <string>

namespace engine {

class Engine;

// What differs between the desktop and the headless run. The headless twin draws nothing
// and leaves time and input to its driver.
class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const { return "headless"; }
    virtual void beginFrame(Engine&) {}
    virtual void present(Engine&) {}
    virtual void openUrl(const std::string&) {}
    virtual void quit() {}
};

}  // namespace engine
