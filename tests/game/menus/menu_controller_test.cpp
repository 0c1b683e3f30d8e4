/*
 * Plays through the main menu as a user does: language flags, consent dialog, options, exit dialog
 * and the links behind the parental gate. The helpers bring a fresh Driver to a known point, past
 * the flags or past the consent, and the tests then tap on and compare what is shown, heard,
 * logged and stored. Language, first-launch state and music switch live in the root and survive a
 * reload of the menu. The consent lives in the preferences under the key GDPR and survives a
 * launch when two Drivers are given the same file.
 */
#include "game/menus/menu_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/app/settings.h"
#include "engine/input/input.h"
#include "game/menus/parental_gate.h"
#include "tests/game/menus/menus_support.h"

using lumora::MenuController;
using menus_test::Driver;
using Strings = std::vector<std::string>;

namespace {

// Looked up anew at each call, because a flag or the close button loads the menu again and a
// controller kept from before would belong to the earlier screen.
MenuController& controller(Driver& d) {
    return *d.engine().findObjectOfType<MenuController>();
}

// Past the flags: the menu in the language of that flag, with its consent dialog up.
void chooseLanguage(Driver& d, int flag) {
    // The Menu scene is loaded twice on this path: once here, showing the flags, and once more by
    // the tap. The settle waits for the second one, which shows the dialog if no consent is
    // stored.
    d.open("Menu");
    ASSERT_TRUE(d.tapObject("FirstFlag" + std::to_string(flag) + "Button"));
    d.settle();
}

void chooseAndAgree(Driver& d, int flag) {
    // Works with preferences that hold no consent yet; with a stored answer the dialog does not
    // appear and there is no AgreeButton to tap.
    chooseLanguage(d, flag);
    ASSERT_TRUE(d.tapObject("AgreeButton"));
    d.settle();
}

int countLog(const Driver& d, const std::string& line) {
    int n = 0;
    // Each comparison adds 0 or 1. The whole line must be equal, so a longer line that contains
    // the text is not counted.
    for (const auto& l : d.logLines()) n += l == line;
    return n;
}

}  // namespace

TEST(MainMenu, FirstLaunchShowsOnlyTheFlagsAndTheEnglishFlagOpensTheEnglishMenuWithMusic) {
    Driver d;
    d.open("Menu");
    EXPECT_TRUE(d.shown("FirstBox"));
    for (const char* hidden : {"MenuBox", "OptionsBox", "ExitBox", "GDPR", "OpenLink"})
        EXPECT_FALSE(d.shown(hidden)) << hidden;
    // Leaves time for a delayed prompt or music to start, so that the empty list means silence and
    // not an early look.
    d.wait(2);
    EXPECT_TRUE(d.sounds().empty()) << "no prompt and no music before a flag is chosen";
    EXPECT_FALSE(d.root().banner()->isVisible());

    ASSERT_TRUE(d.tapObject("FirstFlag2Button"));
    EXPECT_EQ(d.sounds(), (Strings{"button", "music0"})) << "the click, then the music at once";
    EXPECT_EQ(d.root().noBahasa, 2);
    EXPECT_FALSE(d.root().starter);
    d.settle();
    // The first entry is the boot, the second the reload caused by the flag.
    EXPECT_EQ(d.scenesLoaded(), (Strings{"Menu", "Menu"}));
    EXPECT_TRUE(d.shown("MenuBox"));
    EXPECT_FALSE(d.shown("FirstBox"));
    EXPECT_TRUE(d.shown("GDPR")) << "the consent dialog waits for an answer";
    EXPECT_EQ(d.text("judulGDPR"), "Do You Want To Improve Your Ad Experience?");
    EXPECT_EQ(controller(d).exitText->text(), "Quit The Game?");
    // Sums the greetings of both languages, so neither may have played, not even the one of the
    // other language.
    EXPECT_EQ(d.played("menu2") + d.played("menu"), 0) << "no greeting before consent";
    EXPECT_TRUE(d.logged("GDPR Dijalankan"));
    EXPECT_TRUE(d.musicPlaying());
    // Nothing has cleared the record since the boot, so the count spans the flag tap and the
    // reload after it.
    EXPECT_EQ(d.played("music0"), 1) << "the reload does not restart the music";
}

TEST(MainMenu, EveryTextOfTheMenuIsInTheChosenLanguage) {
    using Field = engine::Ref<engine::ui::Text> MenuController::*;
    // The field is a pointer to member, so one table serves the controller of either run and each
    // text is read from the screen that is open at that moment.
    struct Row {
        Field field;
        const char* indonesian;
        const char* english;
    };
    const Row rows[] = {
        {&MenuController::exitText, "Apakah Ingin Keluar?", "Quit The Game?"},
        {&MenuController::yesText, "Ya", "Yes"},
        {&MenuController::noText, "Tidak", "No"},
        {&MenuController::judulGDPR, "Apakah Anda Ingin Meningkatkan Pengalaman Iklan Anda?",
         "Do You Want To Improve Your Ad Experience?"},
        {&MenuController::isiGDPR,
         "Game ini didukung oleh iklan. Agar iklan yang ditampilkan sesuai dengan kebutuhan "
         "Anda, kami akan mengumpulkan dan membagikan data Anda kepada mitra iklan kami. Jika "
         "Anda tidak setuju, iklan akan tetap tampil, tetapi iklan yang tampil mungkin tidak "
         "sesuai dengan kebutuhan Anda. Anda dapat mengubah pilihan Anda di menu Pengaturan.",
         "This game is supported by ads. To make them as relevant to you as possible, we would "
         "like to collect and share data with our ad partners. Please note that saying no will "
         "not remove ads; instead, you may see ads that are unrelated to your interests and "
         "therefore may not appeal to you. You can update your choice in Options at any time."},
        {&MenuController::privacyGDPR, "Kebijakan Privasi", "Privacy Policy"},
        {&MenuController::agreeGDPR, "Setuju", "Yes"},
        {&MenuController::disagreeGDPR, "Tidak Setuju", "No"},
        {&MenuController::questionGDPR,
         "Apakah Anda Ingin Membuka Halaman Kebijakan di Web Browser",
         "Do You Want To Open Privacy Policy On Web Browser?"},
        {&MenuController::yesLinkGDPR, "Ya", "Yes"},
        {&MenuController::noLinkGDPR, "Tidak", "No"},
        {&MenuController::linkGDPR, "Kebijakan", "Privacy Policy"},
        {&MenuController::adsChoiceLabel, "Iklan sesuai minat", "Personalised ads"},
    };
    // Flag 1 stands for Indonesian and 2 for English. Each run has its own Driver without a
    // preferences file, so both start at the flags and meet the consent dialog.
    for (int flag : {1, 2}) {
        Driver d;
        chooseLanguage(d, flag);
        MenuController& mc = controller(d);
        for (const Row& r : rows) {
            // Stops here if the layout left the reference unset, because the next line reads
            // through it.
            ASSERT_TRUE(mc.*r.field) << r.english;
            EXPECT_EQ((mc.*r.field)->text(), flag == 1 ? r.indonesian : r.english);
        }
    }
}

TEST(MainMenu, AfterAgreeingEveryVisitGreetsAndANewLaunchShowsTheFlagsAgain) {
    testing_support::TempDir dir;
    // Both Drivers open this file, one after the other: the inner block ends the first launch
    // before the second begins. What the second one still knows must therefore have come from the
    // file.
    const std::string prefs = dir.file("prefs.sqlite3");
    {
        Driver d(prefs);
        chooseLanguage(d, 1);
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("AgreeButton"));
        EXPECT_EQ(d.sounds(), Strings{"button"});
        // Checked before settle: the answer is stored by the tap itself and does not wait for the
        // greeting.
        EXPECT_EQ(d.prefs().getInt("GDPR"), 123);
        d.settle();
        EXPECT_FALSE(d.shown("GDPR"));
        EXPECT_EQ(d.played("menu"), 1);
        EXPECT_FALSE(d.logged("GDPR Dijalankan"));

        // Through the credits and back: greeted again.
        ASSERT_TRUE(d.tapObject("CreditsButton"));
        d.settle();
        ASSERT_TRUE(d.tapObject("BackButton"));
        d.settle();
        // Counts from the clearRecord before agreeing: one greeting then, one now on the return
        // from the credits.
        EXPECT_EQ(d.played("menu"), 2);

        // In English after the options.
        ASSERT_TRUE(d.tapObject("OptionsButton"));
        ASSERT_TRUE(d.tapObject("FlagButton"));
        ASSERT_TRUE(d.tapObject("CloseButton"));
        d.settle();
        // The clip menu2 is the English greeting. With menu still at 2, the reload after the
        // options greeted once, and in the new language only.
        EXPECT_EQ(d.played("menu2"), 1);
        EXPECT_EQ(d.played("menu"), 2);
    }
    Driver d(prefs);
    d.open("Menu");
    EXPECT_TRUE(d.shown("FirstBox")) << "the language is chosen at every launch";
    EXPECT_TRUE(d.root().starter);
    // The first launch ended in English, noBahasa 2, yet the value is 1 again: the language is not
    // carried over by the file, while the consent below is.
    EXPECT_EQ(d.root().noBahasa, 1);
    ASSERT_TRUE(d.tapObject("FirstFlag2Button"));
    d.settle();
    // No AgreeButton is tapped in this launch; the stored 123 alone keeps the dialog away and lets
    // the greeting play.
    EXPECT_FALSE(d.shown("GDPR")) << "consent is asked once";
    EXPECT_EQ(d.played("menu2"), 1);
    EXPECT_FALSE(d.logged("GDPR Dijalankan"));
}

TEST(MainMenu, WithoutConsentEveryVisitLogsAndHoldsTheGreetingBack) {
    Driver d;
    chooseLanguage(d, 1);
    ASSERT_TRUE(d.tapObject("CreditsButton"));  // under the dialog's shade
    d.settle();
    EXPECT_EQ(d.scenesLoaded(), (Strings{"Menu", "Menu"})) << "the dialog takes every tap";
    d.key(engine::Key::Back);  // the exit dialog
    d.frames(1);
    ASSERT_TRUE(d.tapObject("ExitNoButton"));
    EXPECT_TRUE(d.shown("GDPR"));
    // Still one line after the exit dialog came and went: closing it returns to the same screen
    // and does not run the menu's start again.
    EXPECT_EQ(countLog(d, "GDPR Dijalankan"), 1);
    EXPECT_EQ(d.played("menu"), 0);
}

TEST(MainMenu, TheOptionsFlagSwitchesTheLinkAtOnceAndTheOtherTextsAfterClosing) {
    Driver d;
    chooseAndAgree(d, 2);
    ASSERT_TRUE(d.tapObject("OptionsButton"));
    EXPECT_TRUE(d.shown("OptionsBox"));
    EXPECT_FALSE(d.shown("MenuBox"));
    EXPECT_EQ(d.sprite("OptionsChangeFlag"), "flag_en");

    // The menu is in English here, so the first tap leads to 1 and the second back to 2. Each row
    // is the state expected after one tap.
    const std::pair<int, const char*> after[] = {{1, "Kebijakan"}, {2, "Privacy Policy"}};
    for (const auto& [bahasa, link] : after) {
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("FlagButton"));
        EXPECT_EQ(d.sounds(), Strings{"button"});
        EXPECT_EQ(d.root().noBahasa, bahasa);
        EXPECT_EQ(d.text("linkGDPR"), link);
        EXPECT_EQ(d.sprite("OptionsChangeFlag"), bahasa == 1 ? "flag_id" : "flag_en");
        // The other texts are set when the menu loads. This one stays English even in the first
        // round, when noBahasa is already 1.
        EXPECT_EQ(controller(d).exitText->text(), "Quit The Game?") << "until the menu reloads";
    }
    // A third tap leaves the language at 1. Closing at 2, where the loop ended, would look the
    // same with or without new texts.
    ASSERT_TRUE(d.tapObject("FlagButton"));
    ASSERT_TRUE(d.tapObject("CloseButton"));
    d.settle();
    EXPECT_TRUE(d.shown("MenuBox"));
    EXPECT_FALSE(d.shown("OptionsBox"));
    EXPECT_EQ(controller(d).exitText->text(), "Apakah Ingin Keluar?");
    EXPECT_EQ(d.text("GameLabel"), "Main");
}

TEST(MainMenu, TheMusicButtonTwiceReturnsToMusicOnWithTheOnPicture) {
    Driver d;
    chooseAndAgree(d, 1);
    ASSERT_TRUE(d.tapObject("OptionsButton"));
    EXPECT_EQ(d.sprite("OptionsChangeSpeaker"), "music_on");
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("MusicButton"));
    EXPECT_FALSE(d.root().soundOn);
    EXPECT_FALSE(d.musicPlaying());
    const Strings stops = d.sounds("stop");
    // Stops are recorded apart from starts. Counting one clip leaves room for others that may have
    // stopped in the meantime.
    EXPECT_EQ(std::count(stops.begin(), stops.end(), "music0"), 1);
    EXPECT_EQ(d.sprite("OptionsChangeSpeaker"), "music_off");
    ASSERT_TRUE(d.tapObject("MusicButton"));
    EXPECT_TRUE(d.root().soundOn);
    EXPECT_TRUE(d.musicPlaying());
    // Starts since clearRecord, in order: the click that turns the music off, the click that turns
    // it on, then the music. The first click must be heard although it silences the music.
    EXPECT_EQ(d.sounds(), (Strings{"button", "button", "music0"}));
    EXPECT_EQ(d.sprite("OptionsChangeSpeaker"), "music_on");

    // Switched off, the options shown again after a reload show the speaker off.
    ASSERT_TRUE(d.tapObject("MusicButton"));
    // Closing loads the menu again, so the picture checked next has to be chosen from the root's
    // soundOn; the picture set by the last tap went with the old screen.
    ASSERT_TRUE(d.tapObject("CloseButton"));
    d.settle();
    ASSERT_TRUE(d.tapObject("OptionsButton"));
    EXPECT_EQ(d.sprite("OptionsChangeSpeaker"), "music_off");
    EXPECT_FALSE(d.musicPlaying());
}

TEST(MainMenu, TheBackKeyOpensTheExitDialogInEveryStateWithoutAClick) {
    Driver d;
    d.open("Menu");
    // One round trip: back key, exit dialog, No. It leaves the screen as it found it, so it can
    // run in each state in turn. The key must be silent and the button must click once. An ASSERT
    // in here leaves only the lambda, and the test goes on with the next state.
    auto backKey = [&] {
        d.clearRecord();
        d.key(engine::Key::Back);
        d.frames(1);
        EXPECT_TRUE(d.shown("ExitBox"));
        EXPECT_TRUE(d.sounds().empty());
        ASSERT_TRUE(d.tapObject("ExitNoButton")) << "the exit dialog lies over everything";
        EXPECT_FALSE(d.shown("ExitBox"));
        EXPECT_EQ(d.sounds(), Strings{"button"});
    };
    backKey();  // the flags
    EXPECT_TRUE(d.shown("FirstBox"));
    // No language is chosen yet: the layout's question, in both.
    EXPECT_EQ(controller(d).exitText->text(), "Apakah Ingin Keluar?\nQuit The Game?");
    ASSERT_TRUE(d.tapObject("FirstFlag1Button"));
    d.settle();
    backKey();  // the consent dialog
    EXPECT_TRUE(d.shown("GDPR"));
    ASSERT_TRUE(d.tapObject("AgreeButton"));
    d.settle();
    backKey();  // the menu
    ASSERT_TRUE(d.tapObject("OptionsButton"));
    backKey();  // the options
    EXPECT_TRUE(d.shown("OptionsBox"));
    // Four exit dialogs were answered with No by now; none of them may have asked the app to
    // close.
    EXPECT_FALSE(d.engine().quitRequested());
}

TEST(MainMenu, ExitYesDisagreeAndQuitGameCloseTheApp) {
    // One way to leave the app: act goes from a fresh Driver up to the closing step, and click
    // tells whether exactly one button sound or none belongs to it.
    struct Case {
        const char* how;
        std::function<void(Driver&)> act;
        bool click;
    };
    const Case cases[] = {
        {"exit yes",
         [](Driver& d) {
             d.open("Menu");
             d.key(engine::Key::Back);
             d.frames(1);
             ASSERT_TRUE(d.tapObject("ExitYesButton"));
         },
         true},
        {"disagree",
         [](Driver& d) {
             chooseLanguage(d, 2);
             // The flag tapped in chooseLanguage has clicked already; without this the count would
             // be 2 and not the 1 expected for the Disagree button.
             d.clearRecord();
             ASSERT_TRUE(d.tapObject("DisagreeButton"));
         },
         true},
        {"quit game",
         [](Driver& d) {
             d.open("Menu");
             // Called directly, with no button in between, so no click is expected.
             controller(d).QuitGame();
         },
         false},
    };
    for (const Case& c : cases) {
        Driver d;
        d.clearRecord();
        c.act(d);
        EXPECT_TRUE(d.engine().quitRequested()) << c.how;
        EXPECT_EQ(d.played("button"), c.click ? 1 : 0) << c.how;
        // Asks for the key and not for its value, because 0 is itself a stored answer. Leaving,
        // even by Disagree, must store none, so that the question is still open at the next
        // launch.
        EXPECT_FALSE(d.prefs().hasKey("GDPR")) << c.how;
    }
}

// The grown-up at the gate: reads the sum and taps its two digits.
void answerGate(Driver& d, int answer) {
    // Tens first, then units: 14 taps digit 1 (14 / 10) and digit 4 (14 % 10). The gate judges
    // after the second digit, so the order matters.
    ASSERT_TRUE(d.tapObject("GateDigit" + std::to_string(answer / 10) + "Button"));
    ASSERT_TRUE(d.tapObject("GateDigit" + std::to_string(answer % 10) + "Button"));
}

int gateAnswer(Driver& d) {
    auto* gate = d.engine().findObjectOfType<lumora::ParentalGate>();
    // Returns -1 when no gate is found. answerGate would turn that into digits 0 and -1, and -1
    // names no digit button, so the test stops at the tap.
    return gate ? gate->expected() : -1;
}

TEST(MainMenu, ThePrivacyPolicyOpensFromTheConsentDialogAndFromTheOptionsOnlyPastTheGate) {
    Driver d;
    engine::Settings settings;
    settings.privacyPolicyUrl = "https://privacy.example.test/lumora";
    // Set before the menu opens, so the address is in place whenever the controller comes to read
    // it.
    d.engine().setSettings(settings);
    chooseLanguage(d, 1);
    ASSERT_TRUE(d.tapObject("PrivacyButton"));
    EXPECT_TRUE(d.backend().urls.empty()) << "a tap alone opens nothing";
    EXPECT_TRUE(d.shown("ParentalGate"));
    // The sum has to be read while the gate is up, because each opening may ask another one.
    answerGate(d, gateAnswer(d));
    EXPECT_EQ(d.backend().urls, Strings{settings.privacyPolicyUrl});
    EXPECT_FALSE(d.shown("ParentalGate"));
    EXPECT_TRUE(d.shown("GDPR"));
    ASSERT_TRUE(d.tapObject("AgreeButton"));
    d.settle();

    ASSERT_TRUE(d.tapObject("OptionsButton"));
    ASSERT_TRUE(d.tapObject("LinkButton"));
    EXPECT_TRUE(d.shown("OpenLink"));
    EXPECT_EQ(d.backend().urls.size(), 1u) << "not before it is confirmed";
    ASSERT_TRUE(d.tapObject("noLinkButton"));
    EXPECT_FALSE(d.shown("OpenLink"));
    ASSERT_TRUE(d.tapObject("LinkButton"));
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("yesLinkButton"));
    EXPECT_FALSE(d.shown("OpenLink"));
    EXPECT_TRUE(d.shown("ParentalGate"));
    // Still the one address from the consent dialog: clearRecord empties the sounds but leaves
    // this list, which is why the last comparison expects the address twice.
    EXPECT_EQ(d.backend().urls.size(), 1u) << "the gate first";
    answerGate(d, gateAnswer(d));
    EXPECT_TRUE(d.shown("OptionsBox"));
    EXPECT_EQ(d.backend().urls, (Strings{settings.privacyPolicyUrl, settings.privacyPolicyUrl}));
    // Clicks since clearRecord: the yes button and the two digits of the answer. Opening the
    // browser adds none.
    EXPECT_EQ(d.sounds(), (Strings{"button", "button", "button"}));
}

// The consent promises a choice in the options: the switch stores the same key, 123 for yes
// and 0 for no, and the key stays, so the consent dialog never returns.
TEST(MainMenu, TheOptionsSwitchChangesTheStoredConsentAndReadsItBack) {
    // Declared outside both blocks, so the directory outlives the first Driver and the second
    // launch finds the file.
    testing_support::TempDir dir;
    const std::string prefs = dir.file("prefs.sqlite3");
    {
        Driver d(prefs);
        chooseAndAgree(d, 2);
        ASSERT_TRUE(d.tapObject("OptionsButton"));
        // On, because agreeing has just stored 123.
        EXPECT_EQ(d.text("adsChoiceText"), "On");
        ASSERT_TRUE(d.tapObject("AdsChoiceButton"));
        // The tap stores at once; the options need not be closed for the choice to count.
        EXPECT_EQ(d.prefs().findInt("GDPR"), MenuController::kConsentNo);
        EXPECT_EQ(d.text("adsChoiceText"), "Off");
        EXPECT_FALSE(MenuController::personalisedAds(d.prefs()));
        ASSERT_TRUE(d.tapObject("FlagButton"));
        EXPECT_EQ(d.text("adsChoiceText"), "Mati") << "the switch speaks the new language";
        EXPECT_EQ(d.text("adsChoiceLabel"), "Iklan sesuai minat");
    }
    {
        // A new launch: the answer is kept, the menu greets and the dialog stays away.
        Driver d(prefs);
        // No AgreeButton this time. The stored 0 is an answer too: the presence of the key decides
        // about dialog and greeting, its value about the ads.
        chooseLanguage(d, 1);
        EXPECT_FALSE(d.shown("GDPR"));
        EXPECT_EQ(d.played("menu"), 1);
        ASSERT_TRUE(d.tapObject("OptionsButton"));
        EXPECT_EQ(d.text("adsChoiceText"), "Mati");
        ASSERT_TRUE(d.tapObject("AdsChoiceButton"));
        EXPECT_EQ(d.prefs().findInt("GDPR"), MenuController::kConsentYes);
        EXPECT_EQ(d.text("adsChoiceText"), "Nyala");
    }
}

TEST(MainMenu, AStoredConsentOfAnyOtherValueReadsAsNo) {
    Driver d;
    // Only exactly 123 means yes. The table tries a 1, which might be taken for true, and -123,
    // which differs in the sign alone.
    for (const auto& [value, on] :
         std::vector<std::pair<int, bool>>{{123, true}, {0, false}, {1, false}, {-123, false}}) {
        d.prefs().setInt("GDPR", value);
        EXPECT_EQ(MenuController::personalisedAds(d.prefs()), on) << value;
    }
    // Text under the same key must also read as no, even if it says yes.
    d.prefs().setString("GDPR", "yes");
    EXPECT_FALSE(MenuController::personalisedAds(d.prefs()));
}
