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
    // Draws the frame; the engine calls it only for frames that changed.
    virtual void present(Engine&) {}
    virtual void openUrl(const std::string&) {}
    virtual void quit() {}

    // Called once when the engine is set up and before the first scene is built: the place to
    // open devices and to log about them.
    virtual void attach(Engine&) {}
    // Desktop backends run frames in real time until the game quits; the headless one stops
    // when its script ends.
    virtual bool interactive() const { return false; }

    // Pacing of the real-time loop. False while the window is hidden or minimised: nothing
    // is drawn then (what changed is drawn once it shows again).
    virtual bool visible() const { return true; }
    // Presenting is meant to wait for the display's refresh (the loop checks that it does).
    virtual bool vsync() const { return false; }
    // Seconds between two refreshes of the display the game is on; 0 when it does not say.
    virtual double refreshInterval() const { return 1.0 / 60.0; }
    // Blocks until an event comes or the seconds pass (Due::kNever: until an event); true
    // when an event came. The event stays queued for the next frame.
    virtual bool waitForEvents(double seconds) {
        (void)seconds;
        return false;
    }
    // Ends a waitForEvents in progress, or the next one, early. Called from any thread.
    virtual void wake() {}
    // Whether the screen loaded last (or about to load) still has pictures being made while a
    // cover hides it: a fade that waits for this uncovers a screen that draws at once.
    virtual bool preparingHidden(const Engine&) const { return false; }
    // The loop is about to sleep with a still screen: what is kept for pictures no longer on
    // it can go.
    virtual void idle() {}
    // Writes the last presented frame as a PNG; false with a reason when nothing is drawn.
    virtual bool saveScreenshot(const std::string& path, std::string& error) {
        (void)path;
        error = "this backend draws nothing";
        return false;
    }
};

}  // namespace engine
