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

    // Called once when the engine is set up and before the first scene is built: the place to
    // open devices and to log about them.
    virtual void attach(Engine&) {}
    // Desktop backends run frames in real time until the game quits; the headless one stops
    // when its script ends.
    virtual bool interactive() const { return false; }
    // Writes the last presented frame as a PNG; false with a reason when nothing is drawn.
    virtual bool saveScreenshot(const std::string& path, std::string& error) {
        (void)path;
        error = "this backend draws nothing";
        return false;
    }
};

}  // namespace engine
