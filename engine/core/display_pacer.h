#pragma once

#include <string>
#include <vector>

namespace engine {

// How long a moving frame lasts: one refresh of the display, and never shorter. The display's
// interval is the one it reports; where it reports none (0 Hz, as under Xvfb) and presents
// are said to wait for the refresh, the first frames measure it: every other frame is
// followed by a short extra sleep, which a present that truly waits for the refresh absorbs
// (the next frame comes back that much sooner) and a present that does not passes on. A
// present found to wait paces the loop at the interval measured; otherwise the loop sleeps
// to the reported interval, or to 60 Hz when nothing says.
class DisplayPacer {
  public:
    static constexpr double kFallback = 1.0 / 60.0;
    // Frames measured, half of them after the extra sleep.
    static constexpr int kSamples = 24;
    static constexpr double kProbe = 0.003;
    // A present that waits may come back this much early (timer jitter) without a sleep.
    static constexpr double kSlack = 0.001;

    enum class State { Measuring, Waits, Sleeps };

    // After a moving frame of `spent` seconds: how long to sleep before the next one.
    // `reported`: the display's interval, 0 when it reports none; `vsync`: whether the
    // backend says its presents wait for the refresh; `presented`: whether this frame drew.
    double afterFrame(double reported, bool vsync, bool presented, double spent);
    // The loop waited for events: the next frame does not follow this one back to back.
    void interrupted() { chained_ = false; }

    // The interval the loop keeps to.
    double interval() const;
    State state() const { return state_; }
    // Once, when the way of pacing is settled (for the log); empty before and after.
    std::string takeDecision();

  private:
    void decide(double reported);
    void settleOnSleeps();

    State state_ = State::Measuring;
    double measured_ = 0;
    double reported_ = 0;
    bool chained_ = false;
    double lastSleep_ = 0;
    std::vector<double> plain_, probed_;  // frame times after no sleep, after the probe
    std::string decision_;
};

}  // namespace engine
