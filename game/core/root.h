#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine::ads {
class BannerView;
class InterstitialAd;
}  // namespace engine::ads

namespace engine {
class Log;
}

namespace lumora {

// The one persistent game-state object: language, activity counters, question order, every
// sound of the game and the advertisements.
class Root : public engine::Component {
  public:
    static engine::Ref<Root> instance;
    // `instance`, or null after a warning that the caller's `step` is skipped.
    static Root* live(engine::Log& log, std::string_view step);

    // Language numbers of noBahasa (stored as they are).
    static constexpr int kIndonesian = 1;
    static constexpr int kEnglish = 2;
    // Kinds of AndroidBackPress: the back key leads to the main menu, or out of an activity
    // to the activity hub.
    static constexpr int kBackToMenu = 1;
    static constexpr int kBackToHub = 2;
    // Kinds of RandomGenerator: an order of 3 items, of the 30 letters, of the 10 numbers.
    static constexpr int kOrderOfThree = 1;
    static constexpr int kLetterOrder = 2;
    static constexpr int kNumberOrder = 3;

    int noBahasa = kIndonesian;
    engine::Ref<engine::GameObject> shapeManager;
    std::vector<engine::AudioClipPtr> musicClip;
    std::vector<engine::AudioClipPtr> namaAngkaClip;
    std::vector<engine::AudioClipPtr> namaHurufClip;
    engine::AudioClipPtr buttonClip, terpasangClip, bintangClip, menuClip, menu2Clip,
        pilihPermainanClip, pilihPermainan2Clip, pilihHurufClip, pilihHuruf2Clip, pilihAngkaClip,
        pilihAngka2Clip, puzzleHurufClip, puzzleHuruf2Clip, puzzleAngkaClip, puzzleAngka2Clip,
        manakahClip, manakah2Clip, salahClip, komplitClip, pujian1Clip, pujian2Clip, pujian3Clip,
        pujian4Clip, pujianE1Clip, pujianE2Clip, pujianE3Clip, pujianE4Clip;
    bool soundOn = true;
    int tingkat = 1;
    int kesalahan = 0;
    int kebenaran = 0;
    int terpasang = 0;
    std::vector<int> noAcakGambar;  // empty until the first RandomGenerator
    std::string jenisMenulis = "huruf";
    bool suaraSoal = true;
    bool starter = true;

    Root();
    ~Root() override;

    void awake() override;
    void start() override;  // the first frame

    void MakeSingleton();
    void NormalizeVar();
    void AndroidBackPress(int jenis);
    void RandomGenerator(int jenis);

    // Audio
    void ChangeMusic(int nomor);
    void PlayMusic(bool play);
    void playSfx(const std::string& nama);
    void stopSfx();
    void pujianSfx(int no);
    void playNamaHuruf(const std::string& nama);
    void playNamaAngka(const std::string& nama);

    // Advertising
    void RequestBannerAd();
    void showBannerAd();
    void hideBannerAd();
    void showInterstitialAd();
    void InterAdsCounterIncrease();
    void InterAdsCounterShow();

    static const std::array<const char*, 30>& letterNames();
    static const std::array<const char*, 11>& numberNames();

    // Read access for tests and the screens that show state.
    engine::AudioSource* musicPlayer() const { return musicSource.get(); }
    // The 29 effect players in the order they were created.
    std::vector<engine::AudioSource*> effectPlayers() const;
    int counterInterValue() const { return counterInter; }
    engine::ads::InterstitialAd* interstitialAd() const { return interstitial.get(); }
    engine::ads::BannerView* banner() const { return bannerAd.get(); }

  private:
    void RequestInterstitialAds();
    void Interstitial_OnAdClosed();
    engine::AudioSource* makePlayer(const engine::AudioClipPtr& clip);
    bool isInstance() const { return instance.get() == this; }

    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> buttonFx, terpasangFx, bintangFx, menuFx, menu2Fx,
        pilihPermainanFx, pilihPermainan2Fx, pilihHurufFx, pilihHuruf2Fx, pilihAngkaFx,
        pilihAngka2Fx, puzzleHurufFx, puzzleHuruf2Fx, puzzleAngkaFx, puzzleAngka2Fx, manakahFx,
        manakah2Fx, salahFx, komplitFx, pujian1Fx, pujian2Fx, pujian3Fx, pujian4Fx, pujianE1Fx,
        pujianE2Fx, pujianE3Fx, pujianE4Fx, namaAngkaFx, namaHurufFx;
    std::shared_ptr<engine::ads::BannerView> bannerAd;
    std::shared_ptr<engine::ads::InterstitialAd> interstitial;
    int counterInter = 0;
    std::vector<engine::Ref<engine::AudioSource>> created_;  // creation order
};

}  // namespace lumora
