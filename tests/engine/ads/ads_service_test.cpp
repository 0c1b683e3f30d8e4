/*
 * Takes banner and full-screen advertisements through loading, showing and closing, and checks
 * what they cover on the screen. Each test builds its own SceneDriver, creates an ad on its
 * engine, starts a load and moves time on with wait. A load is answered only after 0.5 s, so the
 * order of load, hide, show and wait matters. The ads leave "ad" records in the engine's recorder,
 * and adLines turns these into strings that are compared with the expected history.
 */
#include "engine/ads/ads_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scene_driver.h"

using engine::Rect;
using engine::Vec2;
using engine::ads::AdPosition;
using engine::ads::AdRequest;
using engine::ads::AdSize;
using engine::ads::AdsService;
using engine::ads::BannerView;
using engine::ads::InterstitialAd;
using testing_support::SceneDriver;

namespace {

// Keeps the recorder's order, so comparing the whole list also checks the sequence. A record
// without a unit gives the bare action, as with "start"; the others read like "banner-load
// unit-b".
std::vector<std::string> adLines(SceneDriver& d) {
    std::vector<std::string> out;
    for (const auto& e : d.engine().recorder().ofType("ad")) {
        const std::string unit = e.str("unit");
        out.push_back(e.str("action") + (unit.empty() ? "" : " " + unit));
    }
    return out;
}

}  // namespace

TEST(Ads, BannerLoadsLaterAndTakesTheBottomStripOnlyWhileShown) {
    SceneDriver d(false);
    auto& ads = d.engine().service<AdsService>();
    bool started = false;
    // The callback has to run inside initialize, since started is checked before any time passes.
    ads.initialize([&](const auto&) { started = true; });
    EXPECT_TRUE(started);

    auto banner = BannerView::create(d.engine(), "unit-b", AdSize::adaptiveFullWidthBanner(),
                                     AdPosition::Bottom);
    banner->loadAd(AdRequest{});
    // A hide during the load must be remembered: the load still completes, but the banner then
    // stays hidden.
    banner->hide();
    EXPECT_FALSE(banner->isLoaded());
    d.wait(0.4);
    EXPECT_FALSE(banner->isLoaded());
    d.wait(0.1);
    EXPECT_TRUE(banner->isLoaded());
    EXPECT_EQ(ads.bannerRect(), Rect{});  // loaded but hidden

    banner->show();
    EXPECT_EQ(ads.bannerRect(), (Rect{0, 0, 1280, 90}));
    EXPECT_TRUE(ads.covers({640, 45}));
    EXPECT_FALSE(ads.covers({640, 95}));
    EXPECT_FALSE(AdsService::blocksPointer(d.engine()));  // a banner takes only its strip
    // The strip follows the new screen size without another load, so the list below holds a single
    // "banner-load".
    d.engine().setScreenSize({800, 480});
    EXPECT_EQ(banner->rect(), (Rect{0, 0, 800, 60}));
    banner->hide();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(banner->isLoaded());  // hiding keeps what it loaded
    EXPECT_EQ(banner->rect(), Rect{});

    // The first "banner-hide" stands before "banner-loaded" because it was called while the load
    // was still pending.
    EXPECT_EQ(adLines(d),
              (std::vector<std::string>{"start", "banner-create unit-b", "banner-load unit-b",
                                        "banner-hide unit-b", "banner-loaded unit-b",
                                        "banner-show unit-b", "banner-hide unit-b"}));
}

TEST(Ads, InterstitialShowsUntilItsCloseButtonIsTappedAndCanBeReplacedOnClose) {
    SceneDriver d(false);
    auto& ads = d.engine().service<AdsService>();
    std::shared_ptr<InterstitialAd> current;
    int closed = 0;
    // As the game does: on close, a fresh advertisement replaces the handle and loads.
    std::function<void()> request = [&] {
        // The new ad is created before the assignment lets go of the old one, so for a moment both
        // exist.
        current = InterstitialAd::create(d.engine(), "unit-i");
        // The handler calls request again, which puts the same handler on every replacement. This
        // needs request to be a std::function, as a lambda held in auto could not name itself.
        current->onAdClosed += [&] {
            ++closed;
            request();
        };
        current->loadAd(AdRequest{});
    };
    request();
    current->show();  // not loaded yet: nothing
    EXPECT_FALSE(current->isShowing());
    d.wait(0.5);
    ASSERT_TRUE(current->isLoaded());
    current->show();
    EXPECT_TRUE(current->isShowing());
    EXPECT_TRUE(AdsService::blocksPointer(d.engine()));
    // A point in the corner, far from the card, is covered too: the ad takes the whole screen.
    EXPECT_TRUE(ads.covers({10, 10}));

    d.tap({640, 360});  // the card itself: nothing happens
    EXPECT_TRUE(current->isShowing());
    // Pressed on the button but released beside it: no close, as with any button.
    const Rect close = current->closeButtonRect();
    d.press(close.center());
    d.frames(1);
    d.move({close.x - 20, close.y - 20});
    d.release();
    d.frames(1);
    EXPECT_TRUE(current->isShowing());

    // Kept only to compare addresses after the tap, never to be dereferenced.
    InterstitialAd* shown = current.get();
    d.tap(close.center());
    EXPECT_EQ(closed, 1);
    EXPECT_NE(current.get(), shown);  // the handler replaced it while it was closing
    EXPECT_FALSE(current->isLoaded());
    EXPECT_FALSE(AdsService::blocksPointer(d.engine()));
    d.wait(0.5);
    EXPECT_TRUE(current->isLoaded());
    // The early show left no record and was not saved up for later: the only "interstitial-show"
    // comes after the load.
    EXPECT_EQ(adLines(d),
              (std::vector<std::string>{"interstitial-load unit-i", "interstitial-loaded unit-i",
                                        "interstitial-show unit-i", "interstitial-closed unit-i",
                                        "interstitial-load unit-i", "interstitial-loaded unit-i"}));
}

TEST(Ads, FailedInterstitialIsNeverLoadedAndShowsNothing) {
    SceneDriver d(false);
    auto& ads = d.engine().service<AdsService>();
    ads.setFailLoads(true);
    auto ad = InterstitialAd::create(d.engine(), "unit-i");
    int closed = 0;
    ad->onAdClosed += [&] { ++closed; };
    ad->loadAd(AdRequest{});
    // Four times the usual 0.5 s, so a load that was merely slow would have arrived.
    d.wait(2);
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ad->isShowing());
    EXPECT_FALSE(ads.handleTap(ad->closeButtonRect().center()));
    ad->close();  // not showing: no event
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(adLines(d),
              (std::vector<std::string>{"interstitial-load unit-i", "interstitial-failed unit-i"}));

    // Loads succeed again once allowed; the same handle may try again.
    ads.setFailLoads(false);
    ad->loadAd();
    d.wait(0.5);
    EXPECT_TRUE(ad->isLoaded());
    ad->show();
    // Goes straight to the service: true means the tap was used, while the same call above
    // returned false with no ad showing.
    EXPECT_TRUE(ads.handleTap(ad->closeButtonRect().center()));
    EXPECT_EQ(closed, 1);
}

TEST(Ads, TheEnvironmentCanMakeEveryLoadFail) {
    ::setenv("LUMORA_ADS_FAIL", "1", 1);
    SceneDriver d(false);
    auto banner = BannerView::create(d.engine(), "unit-b", AdSize::adaptiveFullWidthBanner());
    ::unsetenv("LUMORA_ADS_FAIL");
    // The variable is already unset here and the load still fails, so the setting must have been
    // picked up earlier.
    banner->loadAd();
    d.wait(1);
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_EQ(banner->rect(), Rect{});  // an empty banner takes no strip
    EXPECT_EQ(adLines(d).back(), "banner-failed unit-b");
}
