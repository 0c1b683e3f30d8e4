#include "engine/ads/ads_service.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine::ads {

AdsService::AdsService(Engine& engine) : Service(engine) {
    const char* fail = std::getenv("LUMORA_ADS_FAIL");
    failLoads_ = fail && std::strcmp(fail, "1") == 0;
}

AdsService::~AdsService() = default;

void AdsService::initialize(const std::function<void(const InitializationStatus&)>& onComplete) {
    initialized_ = true;
    record("start", "");
    if (onComplete) onComplete(InitializationStatus{});
}

void AdsService::setLoadDelay(double seconds) {
    loadDelay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void AdsService::record(const std::string& action, const std::string& unitId) {
    // What the stand-in draws changes when a banner or a card is shown or hidden.
    if (action == "banner-show" || action == "banner-hide" || action == "interstitial-show" ||
        action == "interstitial-closed")
        engine_.markChanged();
    nlohmann::json f = {{"action", action}};
    if (!unitId.empty()) f["unit"] = unitId;
    engine_.recorder().record("ad", std::move(f));
}

void AdsService::markChanged() {
    engine_.markChanged();
}

double AdsService::now() const {
    return engine_.time().time;
}
Vec2 AdsService::screen() const {
    return engine_.screenSize();
}

std::vector<std::shared_ptr<BannerView>> AdsService::banners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : banners_)
        if (auto b = w.lock()) out.push_back(std::move(b));
    return out;
}

std::shared_ptr<InterstitialAd> AdsService::showingInterstitial() const {
    for (const auto& w : interstitials_)
        if (auto i = w.lock(); i && i->isShowing()) return i;
    return nullptr;
}

float AdsService::bannerHeight() const {
    // As adaptive banners: about an eighth of the screen, no less than 50 and no more than 90.
    return std::clamp(std::round(screen().y / 8.0f), 50.0f, 90.0f);
}

Rect AdsService::bannerRect() const {
    Rect r;
    for (const auto& b : banners()) {
        const Rect br = b->rect();
        if (br.height > r.height) r = br;
    }
    return r;
}

bool AdsService::covers(Vec2 p) const {
    if (showingInterstitial()) return true;
    for (const auto& b : banners()) {
        const Rect r = b->rect();
        if (r.width > 0 && r.contains(p)) return true;
    }
    return false;
}

bool AdsService::blocksPointer(Engine& engine) {
    const AdsService* s = engine.findService<AdsService>();
    return s && s->showingInterstitial() != nullptr;
}

bool AdsService::handleTap(Vec2 p) {
    if (auto ad = showingInterstitial()) {
        if (ad->closeButtonRect().contains(p)) ad->close();
        return true;
    }
    return covers(p);
}

void AdsService::beginFrame() {
    // Loads that are due, in the order they were asked for.
    const double t = now();
    for (const auto& b : banners())
        if (b->loading_ && t + Time::kEpsilon >= b->loadDue_) b->finishLoad(!failLoads_);
    std::vector<std::shared_ptr<InterstitialAd>> live;
    for (const auto& w : interstitials_)
        if (auto i = w.lock()) live.push_back(std::move(i));
    for (const auto& i : live)
        if (i->state_ == InterstitialAd::State::Loading && t + Time::kEpsilon >= i->loadDue_)
            i->finishLoad(!failLoads_);
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    std::erase_if(interstitials_, [](const auto& w) { return w.expired(); });
    // A sleeping loop wakes for the loads still on their way.
    for (const auto& b : banners())
        if (b->loading_) engine_.requestFrameAtGameTime(b->loadDue_);
    for (const auto& i : live)
        if (i->state_ == InterstitialAd::State::Loading)
            engine_.requestFrameAtGameTime(i->loadDue_);

    // The card's close button works like a button: pressed and released on it.
    Input* in = engine_.findService<Input>();
    auto ad = showingInterstitial();
    if (!in || !ad) {
        pressOnClose_ = false;
        return;
    }
    // As on a phone, the back key closes a shown advertisement and goes no further.
    if (in->keyDown(Key::Back)) {
        in->consumeKey(Key::Back);
        pressOnClose_ = false;
        ad->close();
        return;
    }
    const bool onClose = ad->closeButtonRect().contains(in->pointerPosition());
    if (in->pointerDown()) pressOnClose_ = onClose;
    if (in->pointerUp()) {
        if (pressOnClose_ && onClose) ad->close();
        pressOnClose_ = false;
    }
}

}  // namespace engine::ads
