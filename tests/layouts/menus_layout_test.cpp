/*
 * Drives the game's menus by tapping objects by name and checks what comes up in Indonesian (flag
 * 1) and English (flag 2). One test visits each state in a table of routes, with a new Driver per
 * state and language, and measures its buttons, texts and pictures. Another compares the wording
 * of the hub and the credits, and the last follows a single session from the logo to an activity
 * and back, where sounds, preferences and loaded scenes add up from step to step. That session
 * depends on its order: later counts include everything before them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/game/menus/menus_support.h"

using menus_test::Driver;
using Strings = std::vector<std::string>;
namespace ui = engine::ui;

namespace {

// A failed ASSERT leaves this helper only, not the test that called it, so the caller's later
// steps still run. The name in the message tells which tap was the first to go wrong.
void tap(Driver& d, const std::string& name) {
    ASSERT_TRUE(d.tapObject(name)) << name;
}

// Every state of the menus a child can reach, for one language.
struct MenusState {
    // Goes into the failure trace, to tell which state failed.
    const char* name;
    // Expects a Driver on which nothing has been opened yet, as each route starts by opening the
    // menu itself.
    std::function<void(Driver&)> reach;
};

// Builds each route on a shorter one: menu runs consent first, and the later states run menu
// first. The lambdas capture by value, since the returned functions outlive this call's locals.
std::vector<MenusState> states(int flag) {
    const std::string first = "FirstFlag" + std::to_string(flag) + "Button";
    auto consent = [first](Driver& d) {
        d.open("Menu");
        tap(d, first);
        d.settle();
    };
    auto menu = [consent](Driver& d) {
        consent(d);
        tap(d, "AgreeButton");
        d.settle();
    };
    // The routes to options, the privacy question and the exit end without settling, so a caller
    // must wait before it measures anything.
    return {
        {"flags", [](Driver& d) { d.open("Menu"); }},
        {"consent", consent},
        {"menu", menu},
        {"options",
         [menu](Driver& d) {
             menu(d);
             tap(d, "OptionsButton");
         }},
        {"privacy question",
         [menu](Driver& d) {
             menu(d);
             tap(d, "OptionsButton");
             tap(d, "LinkButton");
         }},
        {"exit",
         [menu](Driver& d) {
             menu(d);
             d.key(engine::Key::Back);
         }},
        {"hub",
         [menu](Driver& d) {
             menu(d);
             tap(d, "GameButton");
             d.settle();
         }},
        {"credits",
         [menu](Driver& d) {
             menu(d);
             tap(d, "CreditsButton");
             d.settle();
         }},
    };
}

}  // namespace

TEST(MenuLayouts, EveryButtonIsBigPicturedAndOnScreenAndEveryTextReadable) {
    for (int flag : {1, 2})
        for (const MenusState& s : states(flag)) {
            SCOPED_TRACE(std::string(s.name) + (flag == 1 ? " (Indonesian)" : " (English)"));
            Driver d;
            // Without the art installed, the missing-sprite checks are skipped, while sizes,
            // positions and sprite names are still checked.
            const bool art = d.engine().service<ui::SpriteCatalog>().has("play");
            s.reach(d);
            d.wait(0.5);  // dialogs have scaled in
            std::set<std::string> names;
            for (ui::Button* b : d.engine().findObjectsOfType<ui::Button>()) {
                const std::string& name = b->gameObject().name();
                SCOPED_TRACE(name);
                // The insert reports false when the name is already in the set, so a duplicate
                // within one state fails.
                EXPECT_TRUE(names.insert(name).second) << "two buttons of one name";
                const engine::Rect r =
                    b->gameObject().getComponent<ui::RectTransform>()->worldRect();
                EXPECT_GE(r.width, 96);
                EXPECT_GE(r.height, 96);
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                // With the lower bounds above, this keeps the whole button on a 1280 by 720
                // screen: one 96 wide can start no further right than 1184.
                EXPECT_LE(r.x + r.width, 1280);
                EXPECT_LE(r.y + r.height, 720);
                auto* picture = dynamic_cast<ui::Image*>(b->targetGraphic());
                // The cast gives null for a target that is absent or not an Image. The test must
                // stop here, as the next lines dereference it.
                ASSERT_NE(picture, nullptr);
                EXPECT_FALSE(picture->sprite().empty()) << "a bare rectangle";
                if (art) {
                    EXPECT_FALSE(picture->spriteMissing()) << picture->sprite();
                }
            }
            // Without this, a state that showed no buttons would pass the loop unchecked.
            EXPECT_FALSE(names.empty());
            for (ui::Text* t : d.engine().findObjectsOfType<ui::Text>()) {
                SCOPED_TRACE(t->gameObject().name());
                EXPECT_GE(t->fontSize(), 32);
                EXPECT_FALSE(t->text().empty());
            }
            for (ui::Image* i : d.engine().findObjectsOfType<ui::Image>()) {
                if (art) {
                    EXPECT_FALSE(i->spriteMissing()) << i->gameObject().name();
                }
            }
        }
}

TEST(MenuLayouts, TheHubAndTheCreditsSpeakTheChosenLanguage) {
    struct Row {
        const char* object;
        const char* indonesian;
        const char* english;
    };
    const Row hub[] = {{"Title", "Pilih Permainan", "Choose a Game"}};
    for (int flag : {1, 2}) {
        Driver d;
        d.open("Menu");
        tap(d, "FirstFlag" + std::to_string(flag) + "Button");
        d.settle();
        tap(d, "AgreeButton");
        d.settle();
        tap(d, "GameButton");
        d.settle();
        for (const Row& r : hub) EXPECT_EQ(d.text(r.object), flag == 1 ? r.indonesian : r.english);
        // Looked up through its button, so that another object called Label cannot be picked
        // instead.
        auto* label = d.find("Suara2Button")->findChild("Label")->getComponent<ui::Text>();
        EXPECT_EQ(label->text(), flag == 1 ? "Tebak Suara" : "Listen");
        // Goes back to the menu in the same session, so the credits are read without choosing the
        // language or agreeing again.
        tap(d, "HomeButton");
        d.settle();
        tap(d, "CreditsButton");
        d.settle();
        EXPECT_EQ(d.text("Title"), flag == 1 ? "Kredit" : "Credits");
        EXPECT_EQ(d.text("Page0Entry0Heading"), flag == 1 ? "Dibuat oleh" : "Made by");
    }
}

// A new user, from the start of the app to an activity and back.
TEST(MenuLayouts, ANewUserChoosesALanguageAgreesSwitchesToEnglishAndPlays) {
    Driver d;
    // Must come before the walk, which later enters the activity scene GameTebakSuara1.
    menus_test::defineActivityStandIns(d.engine());
    d.open("Logo");
    d.wait(5.1);
    ASSERT_EQ(d.sceneName(), "Menu");
    EXPECT_TRUE(d.shown("FirstBox"));

    tap(d, "FirstFlag1Button");
    // Compares the full list of sounds so far, before settling, so an extra or reordered sound
    // fails too.
    EXPECT_EQ(d.sounds(), (Strings{"button", "music0"}));
    d.settle();
    EXPECT_TRUE(d.shown("GDPR"));
    EXPECT_EQ(d.text("agreeGDPR"), "Setuju");
    EXPECT_EQ(d.text("GameLabel"), "Main");
    EXPECT_TRUE(d.logged("GDPR Dijalankan"));

    tap(d, "AgreeButton");
    // Read before settling: the consent must be stored by the tap itself, not by the scene that
    // follows.
    EXPECT_EQ(d.prefs().getInt("GDPR"), 123);
    d.settle();
    EXPECT_FALSE(d.shown("GDPR"));
    EXPECT_EQ(d.played("menu"), 1);

    tap(d, "OptionsButton");
    tap(d, "FlagButton");
    EXPECT_EQ(d.text("linkGDPR"), "Privacy Policy");
    EXPECT_EQ(d.text("FlagLabel"), "Bahasa") << "until the menu reloads";
    tap(d, "CloseButton");
    d.settle();
    EXPECT_EQ(d.played("menu2"), 1);
    EXPECT_EQ(d.text("GameLabel"), "Play");

    tap(d, "GameButton");
    d.settle();
    EXPECT_EQ(d.played("pilih permainan2"), 1);
    EXPECT_FALSE(d.root().banner()->isVisible());

    tap(d, "Suara1Button");
    d.settle();
    EXPECT_EQ(d.sceneName(), "GameTebakSuara1");
    EXPECT_EQ(d.root().musicPlayer()->clip->name, "music1");
    EXPECT_EQ(d.root().noAcakGambar.size(), 30u);
    d.key(engine::Key::Back);
    d.settle();
    EXPECT_EQ(d.sceneName(), "PilihPermainan");
    // The count runs over the whole session: one play on first entering the hub, one on coming
    // back from the activity.
    EXPECT_EQ(d.played("pilih permainan2"), 2);
    EXPECT_EQ(d.root().musicPlayer()->clip->name, "music0");

    tap(d, "HomeButton");
    d.settle();
    EXPECT_EQ(d.played("menu2"), 2);
    // The four Menu loads in a row are the arrival from the logo, then one each after the language
    // choice, the consent and the closing of the options.
    EXPECT_EQ(d.scenesLoaded(), (Strings{"Logo", "Menu", "Menu", "Menu", "Menu", "PilihPermainan",
                                         "GameTebakSuara1", "PilihPermainan", "Menu"}));
    // One for each of the eight taps in this test; leaving the activity with the Back key adds
    // none.
    EXPECT_EQ(d.played("button"), 8);
    EXPECT_EQ(d.prefs().getInt("Lumora Initialized"), 123);
    EXPECT_EQ(d.prefs().getInt("GDPR"), 123);
    EXPECT_EQ(d.warnings(), Strings{});
}
