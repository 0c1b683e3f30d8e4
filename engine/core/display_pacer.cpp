/*
 * Works out how long the loop sleeps after a frame, from the frame's duration and the refresh
 * interval. afterFrame() starts out measuring: it sorts the times of back-to-back frames into two
 * lists, with and without a short sleep before them, and decide() compares their medians to settle
 * on State::Waits or State::Sleeps. The decision's text is kept until takeDecision() hands it
 * over.
 */
#include "engine/core/display_pacer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string hz(double interval) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f Hz", 1.0 / interval);
    return buf;
}

}  // namespace

double DisplayPacer::interval() const {
    if (reported_ > 0) return reported_;
    if (state_ == State::Waits) return measured_;
    return kFallback;
}

double DisplayPacer::afterFrame(double reported, bool vsync, bool presented, double spent) {
    reported_ = std::isfinite(reported) && reported > 0 ? reported : 0;
    if (!vsync && state_ != State::Sleeps) settleOnSleeps();  // nothing waits for the display
    if (state_ == State::Measuring) {
        if (!presented) {
            // A frame without a present says nothing about the display and breaks the chain, so
            // the next one is not sampled either.
            chained_ = false;
            return std::max(0.0, interval() - spent);
        }
        // A frame that followed another back to back, after no sleep or after the probe.
        if (chained_) (lastSleep_ > 0 ? probed_ : plain_).push_back(spent);
        chained_ = true;
        if (plain_.size() + probed_.size() >= static_cast<std::size_t>(kSamples)) {
            decide(reported);
        } else {
            lastSleep_ = lastSleep_ > 0 ? 0 : kProbe;
            return lastSleep_;
        }
    }
    const double p = interval();
    // At an interval of 16.7 ms, a presented frame of 16 ms gets no sleep here, while the line
    // below would give it 0.7 ms.
    if (state_ == State::Waits && presented) return std::max(0.0, p - kSlack - spent);
    return std::max(0.0, p - spent);
}

// With presents held to 16.7 ms, probed frames come to about 13.7 ms, and the difference of 3 ms
// passes the 1.5 ms test. With 5 ms in both lists it is 0, and the loop sleeps.
void DisplayPacer::decide(double reported) {
    const double plain = median(plain_), probed = median(probed_);
    // A present that waits for the refresh takes the probe's sleep back; one that does not
    // takes as long as before.
    const bool waits = plain - probed >= kProbe / 2 && plain >= 1.0 / 250 && plain <= 1.0 / 20;
    if (waits) {
        state_ = State::Waits;
        measured_ = plain;
        decision_ = "Frame pacing: presents wait for the display's refresh, " +
                    (reported > 0 ? hz(reported) + " as the display reports"
                                  : hz(plain) + " measured from the presents");
    } else {
        settleOnSleeps();
    }
    plain_.clear();
    probed_.clear();
    plain_.shrink_to_fit();
    probed_.shrink_to_fit();
}

void DisplayPacer::settleOnSleeps() {
    state_ = State::Sleeps;
    decision_ = "Frame pacing: presents do not wait for the display, frames are paced to " +
                hz(interval()) +
                (reported_ > 0 ? " as the display reports" : " (the display reports no rate)");
}

std::string DisplayPacer::takeDecision() {
    std::string d;
    d.swap(decision_);
    return d;
}

}  // namespace engine
