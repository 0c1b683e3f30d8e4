/*
 * Keeps one game-state object alive across scenes and routes sound, run counters, question order
 * and advertisements through it. awake settles which Root is the instance and builds its players,
 * and start then prepares the preferences and requests the ads; a duplicate does neither. Effects
 * are found by name or number among players made once, while spoken names share two players whose
 * clip is swapped for each call. An interstitial that closes requests its own successor.
 */
#include "game/core/root.h"

#include <utility>

#include "engine/ads/ads_service.h"
#include "engine/app/settings.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "game/core/live_instance.h"
#include "game/core/scene_fader.h"

namespace lumora {

engine::Ref<Root> Root::instance;

Root* Root::live(engine::Log& log, std::string_view step) {
    return liveInstance(instance, log, "Root", step);
}

namespace {

// The position of a name is also the index of its clip in namaHurufClip, so the two must keep the
// same order.
constexpr std::array<const char*, 30> kLetterNames = {
    "ALIF", "BA'", "TA",   "TSA",  "JIM",  "HA",   "KHA'", "DAL",  "DZAL",     "RA'",
    "ZAI",  "SIN", "SYIN", "SHAD", "DHAD", "THA'", "ZHA",  "'AIN", "GHAIN",    "FA'",
    "QAF",  "KAF", "LAM",  "MIM",  "NUN",  "WAWU", "HA'",  "YA'",  "LAM ALIF", "HAMZAH"};

// Position is the clip index in namaAngkaClip, starting at SIFR with 0 and ending at A'ASHARA with
// 10.
constexpr std::array<const char*, 11> kNumberNames = {"SIFR",      "WAHID",  "ETHNAAN", "THALAATHA",
                                                      "ARBA'A",    "KHAMSA", "SITTA",   "SAB'AA",
                                                      "THAMANIYA", "TIS'AA", "A'ASHARA"};

constexpr std::array<const char*, 4> kBestScoreKeys = {
    "BestScoreLumoraJigsaw1", "BestScoreLumoraJigsaw2", "BestScoreLumoraTebakSuara1",
    "BestScoreLumoraTebakSuara2"};

}  // namespace

const std::array<const char*, 30>& Root::letterNames() {
    return kLetterNames;
}
const std::array<const char*, 11>& Root::numberNames() {
    return kNumberNames;
}

Root::Root() = default;
Root::~Root() = default;

void Root::MakeSingleton() {
    // The first Root stays the instance. A later one, such as a copy in a scene that is loaded
    // again, has its whole game object destroyed.
    if (instance && instance.get() != this) {
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    engine().keepAcrossScenes(&gameObject());
}

engine::AudioSource* Root::makePlayer(const engine::AudioClipPtr& clip) {
    auto* p = gameObject().addComponent<engine::AudioSource>();
    p->clip = clip;
    p->loop = false;
    // Kept in creation order so that effectPlayers and stopSfx can reach each effect player
    // without naming it.
    created_.emplace_back(p);
    return p;
}

void Root::awake() {
    MakeSingleton();
    // A duplicate has just had its object marked for destruction, so it gets no players.
    if (!isInstance()) return;
    musicSource = getComponent<engine::AudioSource>();
    if (!musicSource) {
        engine().log().warning("Root has no music player on its object; adding one");
        musicSource = gameObject().addComponent<engine::AudioSource>();
        musicSource->loop = true;
    }
    musicSource->music = true;

    // The order the players are made in is part of how the object looks to the engine.
    buttonFx = makePlayer(buttonClip);
    // This player and the next start without a clip; playName sets one before each play.
    namaAngkaFx = makePlayer(nullptr);
    namaHurufFx = makePlayer(nullptr);
    salahFx = makePlayer(salahClip);
    komplitFx = makePlayer(komplitClip);
    terpasangFx = makePlayer(terpasangClip);
    bintangFx = makePlayer(bintangClip);
    menuFx = makePlayer(menuClip);
    pilihPermainanFx = makePlayer(pilihPermainanClip);
    pilihHurufFx = makePlayer(pilihHurufClip);
    pilihAngkaFx = makePlayer(pilihAngkaClip);
    puzzleHurufFx = makePlayer(puzzleHurufClip);
    puzzleAngkaFx = makePlayer(puzzleAngkaClip);
    manakahFx = makePlayer(manakahClip);
    pujian1Fx = makePlayer(pujian1Clip);
    pujian2Fx = makePlayer(pujian2Clip);
    pujian3Fx = makePlayer(pujian3Clip);
    pujian4Fx = makePlayer(pujian4Clip);
    menu2Fx = makePlayer(menu2Clip);
    pilihPermainan2Fx = makePlayer(pilihPermainan2Clip);
    pilihHuruf2Fx = makePlayer(pilihHuruf2Clip);
    pilihAngka2Fx = makePlayer(pilihAngka2Clip);
    puzzleHuruf2Fx = makePlayer(puzzleHuruf2Clip);
    puzzleAngka2Fx = makePlayer(puzzleAngka2Clip);
    manakah2Fx = makePlayer(manakah2Clip);
    pujianE1Fx = makePlayer(pujianE1Clip);
    pujianE2Fx = makePlayer(pujianE2Clip);
    pujianE3Fx = makePlayer(pujianE3Clip);
    pujianE4Fx = makePlayer(pujianE4Clip);
}

std::vector<engine::AudioSource*> Root::effectPlayers() const {
    std::vector<engine::AudioSource*> out;
    // A player destroyed since its creation leaves an empty reference, which is passed over, so
    // the result can be shorter than the list.
    for (const auto& r : created_)
        if (r) out.push_back(r.get());
    return out;
}

void Root::start() {
    if (!isInstance()) return;
    engine::Preferences& prefs = engine().prefs();
    // The marker key tells a first start from later ones. Without this test each start would set
    // the best scores back to 0.
    if (!prefs.hasKey("Lumora Initialized")) {
        // One save: a run killed halfway starts over with the same first start.
        engine::Preferences::Transaction first(prefs);
        for (const char* key : kBestScoreKeys) prefs.setInt(key, 0);
        prefs.setInt("Lumora Initialized", 123);
        first.commit();
    }
    engine().service<engine::ads::AdsService>().initialize(
        [](const engine::ads::InitializationStatus&) {});
    RequestBannerAd();
    RequestInterstitialAds();
}

// Resets the run only: the language, the drawn order in noAcakGambar and the interstitial counter
// keep their values.
void Root::NormalizeVar() {
    tingkat = 1;
    kesalahan = 0;
    kebenaran = 0;
    terpasang = 0;
    suaraSoal = true;
    jenisMenulis = "huruf";
}

void Root::AndroidBackPress(int jenis) {
    // The key is tested here as well, so a caller may run this every frame without testing it
    // first.
    if (!engine().service<engine::Input>().keyDown(engine::Key::Back)) return;
    if (jenis != kBackToMenu && jenis != kBackToHub) return;
    // Without the fader the key does nothing at all, rather than reset a run it cannot leave.
    SceneFader* fader = SceneFader::live(engine().log(), "the back key");
    if (!fader) return;
    if (jenis == kBackToMenu) {
        fader->LoadLevel("Menu");
    } else {
        // Only the way to the hub changes the music and resets the run; the way to the menu leaves
        // both as they are.
        ChangeMusic(0);
        NormalizeVar();
        fader->LoadLevel("PilihPermainan");
    }
}

void Root::RandomGenerator(int jenis) {
    int n = 0;
    switch (jenis) {
        case kOrderOfThree:
            n = 3;
            break;
        case kLetterOrder:
            n = 30;
            break;
        case kNumberOrder:
            n = 10;
            break;
        default:
            // An unknown kind returns before the clear below, so the previous order stays in
            // place.
            return;
    }
    noAcakGambar.clear();
    for (int i = 1; i <= n; ++i) noAcakGambar.push_back(i);
    // Forward exchange: every order equally likely.
    for (int i = 0; i < n; ++i) {
        // The upper bound is excluded, so j runs from i to n - 1 and may equal i. With n = 3 and
        // 1, 2, 3, drawing j = 2 for i = 0 gives 3, 2, 1; position 0 is then settled and later
        // rounds exchange only the rest. Starting the range at 0 instead would make some orders
        // likelier than others.
        const int j = engine().random().range(i, n);
        std::swap(noAcakGambar[static_cast<std::size_t>(i)],
                  noAcakGambar[static_cast<std::size_t>(j)]);
    }
}

// --- audio ---

void Root::ChangeMusic(int nomor) {
    // With the sound off the clip is not changed either, so a track asked for now is not
    // remembered for later.
    if (!soundOn || !musicSource) return;
    if (nomor < 0 || static_cast<std::size_t>(nomor) >= musicClip.size()) {
        engine().log().warning("No music track " + std::to_string(nomor));
        return;
    }
    musicSource->clip = musicClip[static_cast<std::size_t>(nomor)];
    musicSource->play();
}

void Root::PlayMusic(bool play) {
    if (!musicSource) return;
    // A track that is already playing is left alone, so repeated calls do not start it over.
    // Unlike ChangeMusic, this does not look at soundOn.
    if (play && !musicSource->isPlaying())
        musicSource->play();
    else if (!play && musicSource->isPlaying())
        musicSource->stop();
}

void Root::playSfx(const std::string& nama) {
    // Holds pointers to the member references, so each entry reflects whether its player still
    // exists at the time of the call. A new effect needs a row here to be reachable by name, and a
    // name without a row plays nothing.
    const std::pair<const char*, engine::Ref<engine::AudioSource>*> table[] = {
        {"button", &buttonFx},
        {"salah", &salahFx},
        {"terpasang", &terpasangFx},
        {"bintang", &bintangFx},
        {"komplit", &komplitFx},
        {"menu", &menuFx},
        {"pilih permainan", &pilihPermainanFx},
        {"pilih huruf", &pilihHurufFx},
        {"pilih angka", &pilihAngkaFx},
        {"puzzle huruf", &puzzleHurufFx},
        {"puzzle angka", &puzzleAngkaFx},
        {"manakah", &manakahFx},
        {"menu2", &menu2Fx},
        {"pilih permainan2", &pilihPermainan2Fx},
        {"pilih huruf2", &pilihHuruf2Fx},
        {"pilih angka2", &pilihAngka2Fx},
        {"puzzle huruf2", &puzzleHuruf2Fx},
        {"puzzle angka2", &puzzleAngka2Fx},
        {"manakah2", &manakah2Fx},
    };
    for (const auto& [name, player] : table)
        if (nama == name) {
            if (*player) (*player)->play();
            return;
        }
}

void Root::stopSfx() {
    // The music player is not in created_, so the music plays on.
    for (const auto& p : created_)
        if (p) p->stop();
}

void Root::pujianSfx(int no) {
    engine::Ref<engine::AudioSource>* players[] = {&pujian1Fx,  &pujian2Fx,  &pujian3Fx,
                                                   &pujian4Fx,  &pujianE1Fx, &pujianE2Fx,
                                                   &pujianE3Fx, &pujianE4Fx};
    // Numbers start at 1: 4 plays pujian4Fx, and 5 reaches players[4], which is pujianE1Fx. The
    // test keeps the index below within the array.
    if (no < 1 || no > 8) return;
    if (auto& p = *players[no - 1]) p->play();
}

namespace {

template <std::size_t N>
int indexOf(const std::array<const char*, N>& names, const std::string& nama) {
    for (std::size_t i = 0; i < N; ++i)
        if (nama == names[i]) return static_cast<int>(i);
    return -1;
}

void playName(engine::Engine& e, engine::AudioSource* player,
              const std::vector<engine::AudioClipPtr>& clips, int index, const std::string& nama) {
    // An unknown name arrives as -1 and ends here silently. It has to be caught before the cast
    // below, which would turn it into a huge index and report a missing clip instead.
    if (index < 0 || !player) return;
    if (static_cast<std::size_t>(index) >= clips.size()) {
        e.log().warning("No spoken clip for " + nama);
        return;
    }
    player->clip = clips[static_cast<std::size_t>(index)];
    player->play();
}

}  // namespace

void Root::playNamaHuruf(const std::string& nama) {
    playName(engine(), namaHurufFx.get(), namaHurufClip, indexOf(kLetterNames, nama), nama);
}

void Root::playNamaAngka(const std::string& nama) {
    playName(engine(), namaAngkaFx.get(), namaAngkaClip, indexOf(kNumberNames, nama), nama);
}

// --- advertising ---

void Root::RequestBannerAd() {
    const engine::ads::AdRequest request;
    bannerAd = engine::ads::BannerView::create(engine(), engine().settings().bannerAdUnitId,
                                               engine::ads::AdSize::adaptiveFullWidthBanner(),
                                               engine::ads::AdPosition::Bottom);
    bannerAd->loadAd(request);
    // The banner is requested at start but stays hidden until showBannerAd.
    bannerAd->hide();
}

void Root::showBannerAd() {
    if (bannerAd) bannerAd->show();
}

void Root::hideBannerAd() {
    if (bannerAd) bannerAd->hide();
}

void Root::RequestInterstitialAds() {
    interstitial =
        engine::ads::InterstitialAd::create(engine(), engine().settings().interstitialAdUnitId);
    const engine::ads::AdRequest request;
    // The handler holds a reference rather than a bare this, because the ad may close after Root
    // has been destroyed; the reference then tests false and nothing is requested.
    engine::Ref<Root> self(this);
    interstitial->onAdClosed += [self] {
        if (self) self->Interstitial_OnAdClosed();
    };
    interstitial->loadAd(request);
    engine().log().info("AD LOADED XXX");
}

void Root::showInterstitialAd() {
    // An ad that is still loading is not waited for: the call does nothing.
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        engine().log().info("SHOW AD XXX");
    }
}

void Root::Interstitial_OnAdClosed() {
    // The closed ad is replaced at once, so the next one can load well before it is due.
    RequestInterstitialAds();
}

void Root::InterAdsCounterIncrease() {
    ++counterInter;
}

void Root::InterAdsCounterShow() {
    // Four increases show nothing and the fifth makes the next call try. The count returns to 0
    // even when no ad was ready, so the following try takes five more increases.
    if (counterInter > 4) {
        showInterstitialAd();
        counterInter = 0;
    }
}

}  // namespace lumora
