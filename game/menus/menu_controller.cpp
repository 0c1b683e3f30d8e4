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

namespace lumora {

namespace {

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
};

constexpr MenuTexts kIndonesian{
    "Apakah Ingin Keluar?",
    "Ya",
    "Tidak",
    "Apakah Anda Ingin Meningkatkan Pengalaman Iklan Anda?",
    // One line: the text widget wraps it.
    "Game ini didukung oleh iklan. Agar iklan yang ditampilkan sesuai dengan kebutuhan anda,"
    " kami akan mengumpulkan dan membagikan data anda kepada mitra iklan kami.Jika anda tidak"
    " setuju iklan akan tetap tampil tetapi mungkin iklan yang tampil tidak akan sesuai"
    " dengan kebutuhan anda.Anda dapat mengubah pilihan anda di menu Settings.",
    "Kebijakan Privasi",
    "Setuju",
    "Tidak Setuju",
    "Apakah Anda Ingin Membuka Halaman Kebijakan di Web Browser",
    "Ya",
    "Tidak",
    "Kebijakan",
};

constexpr MenuTexts kEnglish{
    "Quit The Game?",
    "Yes",
    "No",
    "Do You Want To Improve Your Ad Experience?",
    "These game is supported by ads. To make these as relevant to you as possible, we would"
    " like to collect and share data with our ad partners.Please note that saying no will not"
    " remove ads, instead you may see ads that may be unrelated to your interests and"
    " therefore may not appeal to you.You can update your choice in Settings at any time.",
    "Privacy Policy",
    "Yes",
    "No",
    "Do You Want To Open Privacy Policy On Web Browser?",
    "Yes",
    "No",
    "Privacy Policy",
};

}  // namespace

void MenuController::start() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->stopSfx();
    if (root->starter) {
        setActive(FirstBox, true);
    } else {
        setActive(MenuBox, true);
        const bool agreed = engine().prefs().hasKey("GDPR");
        if (root->noBahasa == 1) {
            if (agreed) root->playSfx("menu");
            setTexts(1);
        } else if (root->noBahasa == 2) {
            if (agreed) root->playSfx("menu2");
            setTexts(2);
        }
        if (!agreed) engine().log().info("GDPR Dijalankan");
    }
    menu_steps::discardShapeCatalogue(engine());
    root->hideBannerAd();
}

void MenuController::update() {
    // In every state of the screen, and without a click.
    if (engine().service<engine::Input>().keyDown(engine::Key::Back)) setActive(ExitBox, true);
}

void MenuController::setTexts(int bahasa) {
    const MenuTexts& t = bahasa == 2 ? kEnglish : kIndonesian;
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
}

void MenuController::click() {
    if (Root* root = menu_steps::root(engine())) root->playSfx("button");
}

void MenuController::openPrivacyPolicy() {
    engine().openUrl(engine().settings().privacyPolicyUrl);
}

void MenuController::FirstFlagPress(int no) {
    click();
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->noBahasa = no;
    menu_steps::fadeTo(engine(), "Menu");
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

void MenuController::OptionsPress() {
    click();
    setActive(OptionsBox, true);
    setActive(MenuBox, false);
}

void MenuController::CreditsPress() {
    click();
    menu_steps::fadeTo(engine(), "Credits");
}

void MenuController::FlagPress() {
    click();
    Root* root = menu_steps::root(engine());
    if (!root) return;
    if (root->noBahasa == 1) {
        root->noBahasa = 2;
        setText(linkGDPR, kEnglish.link);
    } else {
        root->noBahasa = 1;
        setText(linkGDPR, kIndonesian.link);
    }
    if (OptionsChangeFlag) OptionsChangeFlag->ubahGambar();
}

void MenuController::MusicButton() {
    click();
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->soundOn = !root->soundOn;
    root->PlayMusic(root->soundOn);
    if (OptionsChangeSpeaker) OptionsChangeSpeaker->ubahGambar();
}

void MenuController::CloseButton() {
    click();
    // Reloading the menu puts every text into the language chosen in the options.
    menu_steps::fadeTo(engine(), "Menu");
}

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
    prefs.setInt("GDPR", 123);
    menu_steps::fadeTo(engine(), "Menu");
}

void MenuController::DisagreeBtn() {
    click();
    engine().quit();
}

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
    openPrivacyPolicy();
    setActive(OpenLink, false);
}

void MenuController::noLinkBtn() {
    click();
    setActive(OpenLink, false);
}

}  // namespace lumora
