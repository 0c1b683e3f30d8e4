#pragma once

#include <functional>
#include <vector>

namespace engine::ads {

// A plain advertisement request: no targeting, no extras.
struct AdRequest {};

// What start() hands its completion callback.
struct InitializationStatus {
    bool ready = true;
};

enum class AdPosition { Bottom, Top };

// A banner's size. The adaptive full-width banner spans the screen's width and takes a
// height that suits the screen (see AdsService::bannerHeight).
struct AdSize {
    bool adaptive = false;
    float width = 320, height = 50;

    static AdSize banner() { return {false, 320, 50}; }
    static AdSize adaptiveFullWidthBanner() { return {true, 0, 0}; }
};

// Handlers run in the order they were added.
class AdEvent {
  public:
    AdEvent& operator+=(std::function<void()> handler) {
        if (handler) handlers_.push_back(std::move(handler));
        return *this;
    }
    // Calls a copy of the list: a handler may add handlers or replace the advertisement.
    void fire() const {
        const auto copy = handlers_;
        for (const auto& h : copy) h();
    }
    std::size_t size() const { return handlers_.size(); }

  private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace engine::ads
