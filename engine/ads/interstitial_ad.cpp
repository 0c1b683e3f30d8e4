#include "engine/ads/interstitial_ad.h"

#include <algorithm>

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"

namespace engine::ads {

struct InterstitialAd::Key {};

InterstitialAd::InterstitialAd(const Key&, AdsService& service, std::string unitId)
    : service_(service), unitId_(std::move(unitId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::create(Engine& engine, std::string unitId) {
    AdsService& service = engine.service<AdsService>();
    auto ad = std::make_shared<InterstitialAd>(Key{}, service, std::move(unitId));
    service.track(ad);
    return ad;
}

void InterstitialAd::loadAd(const AdRequest&) {
    // Loading while the card shows would replace what the child is looking at.
    if (state_ == State::Showing) return;
    service_.record("interstitial-load", unitId_);
    state_ = State::Loading;
    loadDue_ = service_.now() + service_.loadDelay();
}

void InterstitialAd::finishLoad(bool ok) {
    state_ = ok ? State::Loaded : State::Failed;
    service_.record(ok ? "interstitial-loaded" : "interstitial-failed", unitId_);
}

void InterstitialAd::show() {
    if (state_ != State::Loaded) return;
    state_ = State::Showing;
    service_.record("interstitial-show", unitId_);
}

void InterstitialAd::close() {
    if (state_ != State::Showing) return;
    // A closed handler usually replaces the game's handle to this advertisement.
    const auto keepAlive = shared_from_this();
    state_ = State::Closed;
    service_.record("interstitial-closed", unitId_);
    onAdClosed.fire();
}

Rect InterstitialAd::cardRect() const {
    const Vec2 s = service_.screen();
    return {0, 0, s.x, s.y};
}

Rect InterstitialAd::closeButtonRect() const {
    // Top right, as large as the game's own buttons on this screen (128 units of the
    // 1280 x 720 layout), so a small finger finds it.
    const Vec2 s = service_.screen();
    const float layoutScale = std::min(s.x / 1280.0f, s.y / 720.0f);
    const float side = std::min(std::max(128.0f * layoutScale, 96.0f), std::min(s.x, s.y) * 0.3f);
    const float margin = side * 0.25f;
    return {s.x - margin - side, s.y - margin - side, side, side};
}

}  // namespace engine::ads
