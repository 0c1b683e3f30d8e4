#pragma once

#include <memory>
#include <string>

#include "engine/ads/ad_types.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
}

namespace engine::ads {

class AdsService;

// A full-screen card of the game's own artwork with a close button. It is shown once: after
// it is closed it is no longer loaded, and a new one is created for the next time.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
  public:
    static std::shared_ptr<InterstitialAd> create(Engine& engine, std::string unitId);

    // Runs after the child closes the card.
    AdEvent onAdClosed;

    void loadAd(const AdRequest& request = {});
    bool isLoaded() const { return state_ == State::Loaded; }
    // Covers the screen until closed; nothing when no advertisement is loaded.
    void show();
    bool isShowing() const { return state_ == State::Showing; }
    // The close button was pressed: the card goes and onAdClosed runs.
    void close();
    const std::string& unitId() const { return unitId_; }

    // What the renderer draws while it shows: the card over the whole screen, and the close
    // button in its corner.
    static constexpr const char* kSprite = "ad_card";
    static constexpr const char* kCloseSprite = "close";
    Rect cardRect() const;
    Rect closeButtonRect() const;

    struct Key;  // only the service makes interstitials
    InterstitialAd(const Key&, AdsService& service, std::string unitId);

  private:
    friend class AdsService;
    enum class State { Empty, Loading, Loaded, Failed, Showing, Closed };
    void finishLoad(bool ok);

    AdsService& service_;
    std::string unitId_;
    State state_ = State::Empty;
    double loadDue_ = 0;
};

}  // namespace engine::ads
