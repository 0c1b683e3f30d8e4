/*
 * Keeps a banner's visible, loading and loaded flags and derives its screen rectangle from them.
 * create registers the handle with the service, loadAd sets a due time, and the service's
 * beginFrame calls finishLoad once that time has come. Showing and loading are independent and may
 * come in either order.
 */
#include "engine/ads/banner_view.h"

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"

namespace engine::ads {

// Defined here and not in the header, so code elsewhere cannot make the Key that the public
// constructor asks for.
struct BannerView::Key {};

BannerView::BannerView(const Key&, AdsService& service, std::string unitId, AdSize size,
                       AdPosition position)
    : service_(service), unitId_(std::move(unitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::create(Engine& engine, std::string unitId, AdSize size,
                                               AdPosition position) {
    AdsService& service = engine.service<AdsService>();
    auto b = std::make_shared<BannerView>(Key{}, service, std::move(unitId), size, position);
    service.track(b);
    service.record("banner-create", b->unitId_);
    return b;
}

void BannerView::loadAd(const AdRequest&) {
    service_.record("banner-load", unitId_);
    loading_ = true;
    // Asking again while a load is under way restarts the wait.
    loadDue_ = service_.now() + service_.loadDelay();
}

void BannerView::finishLoad(bool ok) {
    loading_ = false;
    // A failed load leaves what an earlier one brought.
    if (ok && !loaded_ && visible_) service_.markChanged();  // it shows from now on
    if (ok) loaded_ = true;
    service_.record(ok ? "banner-loaded" : "banner-failed", unitId_);
}

void BannerView::show() {
    visible_ = true;
    service_.record("banner-show", unitId_);
}

void BannerView::hide() {
    visible_ = false;
    service_.record("banner-hide", unitId_);
}

Rect BannerView::rect() const {
    if (!visible_ || !loaded_) return {};
    const Vec2 s = service_.screen();
    float w = size_.adaptive ? s.x : size_.width;
    float h = size_.adaptive ? service_.bannerHeight() : size_.height;
    if (!(w > 0) || !(h > 0)) return {};
    if (w > s.x) w = s.x;
    if (h > s.y) h = s.y;
    // On a 1280 x 720 screen a 320 x 50 banner gets x = 480, with y = 0 at the bottom or 670 at
    // the top.
    const float x = (s.x - w) * 0.5f;
    return {x, position_ == AdPosition::Bottom ? 0 : s.y - h, w, h};
}

}  // namespace engine::ads
