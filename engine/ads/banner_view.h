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

// A banner: a strip of the game's own artwork across the bottom of the screen. It is empty
// until a load completes; hiding keeps what it loaded.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    static std::shared_ptr<BannerView> create(Engine& engine, std::string unitId, AdSize size,
                                              AdPosition position = AdPosition::Bottom);

    void loadAd(const AdRequest& request = {});
    void show();
    void hide();
    bool isVisible() const { return visible_; }
    bool isLoaded() const { return loaded_; }
    bool isLoading() const { return loading_; }
    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // The screen strip it takes: empty unless shown with an advertisement loaded.
    Rect rect() const;
    // The picture the renderer draws in rect().
    static constexpr const char* kSprite = "ad_banner";

    struct Key;  // only the service makes banners
    BannerView(const Key&, AdsService& service, std::string unitId, AdSize size,
               AdPosition position);

  private:
    friend class AdsService;
    void finishLoad(bool ok);

    AdsService& service_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = true;  // as the SDK: a new banner shows as soon as it has something
    bool loaded_ = false;
    bool loading_ = false;
    double loadDue_ = 0;
};

}  // namespace engine::ads
