#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_types.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/core/math.h"
#include "engine/core/service.h"

namespace engine::ads {

// The advertising stand-in. It serves the game's own house advertisements: a load completes
// loadDelay() seconds of game time after it was asked for, and succeeds unless loads are set
// to fail (setFailLoads, or LUMORA_ADS_FAIL=1 in the environment when the service is made).
// Every operation is written to the recorder as an "ad" line with its "action" and "unit".
//
// A shown interstitial covers the screen: a press and release on its close button closes it
// (read from Input each frame, or handed in by handleTap), and while it shows the UI should
// take no pointer input (blocksPointer). A shown banner takes the strip at the bottom.
// Handles (BannerView, InterstitialAd) are made by their create() and belong to whoever holds
// them; the service only watches them. They must not be used after their engine is gone.
class AdsService : public Service {
  public:
    explicit AdsService(Engine& engine);
    ~AdsService() override;
    // Before the UI's event system, so that a tap closing the card is read first.
    int order() const override { return -85; }

    // Starts the stand-in; the callback runs at once (nothing is fetched for it).
    void initialize(const std::function<void(const InitializationStatus&)>& onComplete);
    bool initialized() const { return initialized_; }

    void setFailLoads(bool fail) { failLoads_ = fail; }
    bool failLoads() const { return failLoads_; }
    void setLoadDelay(double seconds);
    double loadDelay() const { return loadDelay_; }

    // The live handles (those the game still holds).
    std::vector<std::shared_ptr<BannerView>> banners() const;
    std::shared_ptr<InterstitialAd> showingInterstitial() const;

    // The screen strip of shown banners (empty when none shows).
    Rect bannerRect() const;
    // The height of an adaptive full-width banner on the current screen.
    float bannerHeight() const;
    // Whether the point is covered by an advertisement: all of the screen while an
    // interstitial shows, the strip of a shown banner.
    bool covers(Vec2 screen) const;
    // For the UI: true while an interstitial covers the screen. Makes no service.
    static bool blocksPointer(Engine& engine);
    // A tap at the point: closes a shown interstitial when it falls on its close button.
    // Returns whether an advertisement took the tap.
    bool handleTap(Vec2 screen);

    void beginFrame() override;

    // Root canvases from this sorting order up (a fade, what covers every screen) are drawn
    // over the banner; the rest under it.
    static constexpr int kOverBannerOrder = 1000;
    // The label every advertisement carries, so a parent sees it is not the game.
    static constexpr const char* kLabel = "Iklan · Ad";
    // The offer the house advertisements make, in their own words: a picture book, not the
    // game. Their button opens nothing.
    static constexpr const char* kBookTitle = "Rubah Kecil dan Bulan\nThe Little Fox and the Moon";
    static constexpr const char* kBookLine = "Buku cerita bergambar\nA picture book";
    static constexpr const char* kOfferButton = "Lihat · See";

    // Used by the handles.
    void record(const std::string& action, const std::string& unitId);
    double now() const;
    Vec2 screen() const;
    // What the stand-in draws has changed.
    void markChanged();
    void track(const std::shared_ptr<BannerView>& b) { banners_.push_back(b); }
    void track(const std::shared_ptr<InterstitialAd>& i) { interstitials_.push_back(i); }

  private:
    bool initialized_ = false;
    bool failLoads_ = false;
    double loadDelay_ = 0.5;
    bool pressOnClose_ = false;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
};

}  // namespace engine::ads
