/*
 * Drives the main menu: which box is on show, how its texts are worded and what its buttons do. On
 * start it opens either the language flags or the menu box, depending on Root's starter flag; a
 * flag press stores the language in Root and fades to "Menu", where the next start fills in the
 * texts. Language and sound are kept in Root, the advertising consent under "GDPR" in the
 * preferences, and buttons change these before the display is refreshed. The privacy policy is
 * reached only through the parental gate.
 */
#include "game/menus/menu_controller.h"

#include "engine/app/settings.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"
#include "game/menus/change_speaker.h"
#include "game/menus/change_sprite.h"
#include "game/menus/menu_steps.h"
#include "game/menus/parental_gate.h"

namespace lumora {

namespace {

// The wordings of one language, filled by position. A new field needs its text at the same place
// in both tables below: all entries are plain strings, so two swapped texts would still compile.
struct MenuTexts {
    const char* exit;
    const char* yes;
    const char* no;
    const char* judul;
    const char* isi;
    const char* privacy;
    const char* agree;
    const char* disagree;
    const char* question;
    const char* yesLink;
    const char* noLink;
    const char* link;
    const char* adsChoice;
    const char* on;
    const char* off;
};

// Adjacent literals join into one entry, so the four pieces of `isi` have no commas between them,
// and each piece after the first brings its own leading space.
constexpr MenuTexts kIndonesian{
    "Apakah Ingin Keluar?",
    "Ya",
    "Tidak",
    "Apakah Anda Ingin Meningkatkan Pengalaman Iklan Anda?",
    // One line: the text widget wraps it.
    "Game ini didukung oleh iklan. Agar iklan yang ditampilkan sesuai dengan kebutuhan Anda,"
    " kami akan mengumpulkan dan membagikan data Anda kepada mitra iklan kami. Jika Anda tidak"
    " setuju, iklan akan tetap tampil, tetapi iklan yang tampil mungkin tidak sesuai dengan"
    " kebutuhan Anda. Anda dapat mengubah pilihan Anda di menu Pengaturan.",
    "Kebijakan Privasi",
    "Setuju",
    "Tidak Setuju",
    "Apakah Anda Ingin Membuka Halaman Kebijakan di Web Browser",
    "Ya",
    "Tidak",
    "Kebijakan",
    "Iklan sesuai minat",
    "Nyala",
    "Mati",
};

constexpr MenuTexts kEnglish{
    "Quit The Game?",
    "Yes",
    "No",
    "Do You Want To Improve Your Ad Experience?",
    "This game is supported by ads. To make them as relevant to you as possible, we would like"
    " to collect and share data with our ad partners. Please note that saying no will not"
    " remove ads; instead, you may see ads that are unrelated to your interests and therefore"
    " may not appeal to you. You can update your choice in Options at any time.",
    "Privacy Policy",
    "Yes",
    "No",
    "Do You Want To Open Privacy Policy On Web Browser?",
    "Yes",
    "No",
    "Privacy Policy",
    "Personalised ads",
    "On",
    "Off",
};

}  // namespace

// Without a Root nothing is opened or worded, since both the starter flag and the language are
// read from it.
void MenuController::start() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->stopSfx();
    if (root->starter) {
        setActive(FirstBox, true);
    } else {
        setActive(MenuBox, true);
        // Only the presence of the key counts here: a stored 0 is an answer too, although
        // personalisedAds() reads it as no. Until there is an answer the menu sound is held back.
        const bool agreed = engine().prefs().hasKey("GDPR");
        if (root->noBahasa == Root::kIndonesian) {
            if (agreed) root->playSfx("menu");
            setTexts(1);
        } else if (root->noBahasa == Root::kEnglish) {
            if (agreed) root->playSfx("menu2");
            // The 2 has to equal Root::kEnglish, which setTexts() compares with; any other number
            // there selects the Indonesian texts.
            setTexts(2);
        }
        if (!agreed) engine().log().info("GDPR Dijalankan");
    }
    menu_steps::discardShapeCatalogue(engine());
    root->hideBannerAd();
}

// The key only opens the dialog; closing it again is left to ExitNo().
void MenuController::update() {
    // In every state of the screen, and without a click.
    if (engine().service<engine::Input>().keyDown(engine::Key::Back)) setActive(ExitBox, true);
}

void MenuController::setTexts(int bahasa) {
    const MenuTexts& t = bahasa == Root::kEnglish ? kEnglish : kIndonesian;
    setText(exitText, t.exit);
    setText(yesText, t.yes);
    setText(noText, t.no);
    setText(judulGDPR, t.judul);
    setText(isiGDPR, t.isi);
    setText(privacyGDPR, t.privacy);
    setText(agreeGDPR, t.agree);
    setText(disagreeGDPR, t.disagree);
    setText(questionGDPR, t.question);
    setText(yesLinkGDPR, t.yesLink);
    setText(noLinkGDPR, t.noLink);
    setText(linkGDPR, t.link);
    setText(adsChoiceLabel, t.adsChoice);
    // The on/off word depends on the stored consent as well as the language, so it is not set from
    // the table directly.
    showAdsChoice();
}

bool MenuController::personalisedAds(const engine::Preferences& prefs) {
    // Anything but the agreed value, a damaged one included, reads as no.
    return prefs.findInt("GDPR") == kConsentYes;
}

// Reads consent and language afresh, so callers must store their change first. With 123 stored and
// English chosen it shows "On" with the picture "button"; with 0 it shows "Off" with "button_alt".
// Without a Root the words are Indonesian.
void MenuController::showAdsChoice() {
    const bool on = personalisedAds(engine().prefs());
    const Root* root = Root::instance.get();
    const MenuTexts& t = root && root->noBahasa == Root::kEnglish ? kEnglish : kIndonesian;
    setText(adsChoiceText, on ? t.on : t.off);
    if (engine::ui::Image* img = adsChoiceImage.get()) img->setSprite(on ? "button" : "button_alt");
}

// A missing Root costs only the sound and leaves a warning; the calling button still goes on to
// its own step.
void MenuController::click() {
    if (Root* root = menu_steps::root(engine())) root->playSfx("button");
}

void MenuController::openPrivacyPolicy() {
    // Nothing leaves the game without a grown-up: no gate, no link.
    if (ParentalGate* g = gate.get())
        g->Ask(engine().settings().privacyPolicyUrl);
    else
        engine().log().warning("No parental gate: the privacy policy stays closed");
}

// `no` should be one of Root's two language numbers, because start() sets no texts for any other.
void MenuController::FirstFlagPress(int no) {
    click();
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->noBahasa = no;
    menu_steps::fadeTo(engine(), "Menu");
    // With this cleared, the next start() opens the menu box instead of the flags.
    root->starter = false;
    root->PlayMusic(root->soundOn);
}

void MenuController::IntroPress() {
    click();
    menu_steps::fadeTo(engine(), "Intro");
}

void MenuController::GamePress() {
    click();
    menu_steps::fadeTo(engine(), "PilihPermainan");
}

// The two boxes swap. The way back is CloseButton(), which reloads the screen so that start()
// shows the menu box again.
void MenuController::OptionsPress() {
    click();
    setActive(OptionsBox, true);
    setActive(MenuBox, false);
}

void MenuController::CreditsPress() {
    click();
    menu_steps::fadeTo(engine(), "Credits");
}

// Toggles between the two languages; any value other than Indonesian turns into Indonesian. Only
// the link text and the advertising choice are reworded on the spot, while the other texts wait
// for the reload in CloseButton().
void MenuController::FlagPress() {
    click();
    Root* root = menu_steps::root(engine());
    if (!root) return;
    if (root->noBahasa == Root::kIndonesian) {
        root->noBahasa = Root::kEnglish;
        setText(linkGDPR, kEnglish.link);
        setText(adsChoiceLabel, kEnglish.adsChoice);
    } else {
        root->noBahasa = Root::kIndonesian;
        setText(linkGDPR, kIndonesian.link);
        setText(adsChoiceLabel, kIndonesian.adsChoice);
    }
    if (OptionsChangeFlag) OptionsChangeFlag->ubahGambar();
    // Comes after the switch because it takes the language from Root.
    showAdsChoice();
}

void MenuController::MusicButton() {
    click();
    Root* root = menu_steps::root(engine());
    if (!root) return;
    // Flipped first, so that PlayMusic() receives the new state: sound that was on leads to
    // PlayMusic(false).
    root->soundOn = !root->soundOn;
    root->PlayMusic(root->soundOn);
    if (OptionsChangeSpeaker) OptionsChangeSpeaker->ubahGambar();
}

void MenuController::CloseButton() {
    click();
    // Reloading the menu puts every text into the language chosen in the options.
    menu_steps::fadeTo(engine(), "Menu");
}

// Quits as ExitYes() does, but without the click sound.
void MenuController::QuitGame() {
    engine().quit();
}

void MenuController::ExitYes() {
    click();
    engine().quit();
}

void MenuController::ExitNo() {
    click();
    setActive(ExitBox, false);
}

void MenuController::AgreeBtn() {
    click();
    engine::Preferences& prefs = engine().prefs();
    prefs.setInt("GDPR", kConsentYes);
    menu_steps::fadeTo(engine(), "Menu");
}

// Quits without storing an answer; a no is written only by AdsChoiceButton().
void MenuController::DisagreeBtn() {
    click();
    engine().quit();
}

// Goes straight to the gate, whereas LinkBtn() first opens a confirmation box, which yesLinkBtn()
// and noLinkBtn() close.
void MenuController::PrivacyBtn() {
    click();
    openPrivacyPolicy();
}

void MenuController::LinkBtn() {
    click();
    setActive(OpenLink, true);
}

void MenuController::yesLinkBtn() {
    click();
    setActive(OpenLink, false);
    openPrivacyPolicy();
}

// Flips the stored consent: 123 becomes 0, and anything else becomes 123. The new value must be
// set before showAdsChoice(), which reads it back from the preferences.
void MenuController::AdsChoiceButton() {
    click();
    engine::Preferences& prefs = engine().prefs();
    // The key stays either way: the consent has been answered, and the dialog does not return.
    prefs.setInt("GDPR", personalisedAds(prefs) ? kConsentNo : kConsentYes);
    prefs.save();
    showAdsChoice();
}

void MenuController::noLinkBtn() {
    click();
    setActive(OpenLink, false);
}

}  // namespace lumora
