/*
 * Checks how the letter album, the number album and the tracing screen start and how they are
 * left. The first two tests put the menu components on small screens made here, and enter them
 * with a shape catalogue registered with Root, as an album would leave it. They follow Root's
 * shared state, the sounds, the banner and the scene name through the change of screen. The last
 * test goes through an album and the tracing screen by tap and back key, to see that a shape's
 * name stops when its screen is left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_source.h"
#include "game/core/scene_fader.h"
#include "game/menus/menulis_huruf_menu.h"
#include "game/menus/pilih_angka_menu.h"
#include "game/menus/pilih_huruf_menu.h"
#include "game/tracing/play/audio_sources.h"
#include "layouts/common/widgets.h"
#include "tests/game/menus/menus_support.h"
#include "tests/game/tracing/play/tracing_screen_support.h"

using menus_test::Driver;
using Strings = std::vector<std::string>;

namespace {

// The three controllers on small screens of their own, each with a back button, until the
// tracing screens exist.
template <class Menu>
void defineScreen(engine::Engine& e, const std::string& name) {
    e.scenes().define(name, [](engine::Engine& en) {
        layouts::addPersistentObjects(en);
        // The controller is made before the button because the button's handler captures this
        // pointer. Both are built by the same scene, so the pointer is fresh on every load.
        auto* menu = en.createObject("Controller")->addComponent<Menu>();
        engine::GameObject* canvas = layouts::widgets::canvas(en, "Canvas");
        layouts::widgets::button(en, canvas, "BackButton", "back", {-572, 300}, {110, 110},
                                 [menu] { menu->BackPress(); });
    });
}

void defineScreens(Driver& d) {
    defineScreen<lumora::PilihHurufMenu>(d.engine(), "PilihHuruf");
    defineScreen<lumora::PilihAngkaMenu>(d.engine(), "PilihAngka");
    defineScreen<lumora::MenulisHurufMenu>(d.engine(), "Tracing");
    // A neutral scene with just the persistent objects, so that Root and the fader are there
    // before the screen under test is entered.
    d.engine().scenes().define("Before",
                               [](engine::Engine& en) { layouts::addPersistentObjects(en); });
    // The name has to be still playing when an album starts, otherwise there would be no stop to
    // record.
    d.engine().service<engine::ClipLibrary>().define("ALIF", {}, 3.0);
}

// A shape catalogue as the album leaves it: persistent, registered with Root.
engine::GameObject* leaveCatalogue(Driver& d) {
    engine::GameObject* catalogue = d.engine().createObject("ShapesManager");
    // The catalogue must outlive the scene change, or Root's reference would be empty when the
    // next screen starts.
    d.engine().keepAcrossScenes(catalogue);
    d.root().shapeManager = catalogue;
    return catalogue;
}

struct Case {
    const char* scene;
    const char* prompt;  // Indonesian; nullptr: the screen has no start step
};
const Case kCases[] = {
    {"PilihHuruf", "pilih huruf"},
    {"PilihAngka", "pilih angka"},
    {"Tracing", nullptr},
};

}  // namespace

TEST(TracingMenus, StartingSilencesAsksInTheLanguageShowsTheBannerAndKeepsTheCatalogue) {
    // Six runs, three screens in two languages, each with a new driver so that no sound or Root
    // value carries over.
    for (const Case& c : kCases)
        for (int bahasa : {1, 2}) {
            SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(bahasa));
            Driver d;
            defineScreens(d);
            d.open("Before");
            d.root().noBahasa = bahasa;
            d.root().playNamaHuruf("ALIF");
            engine::GameObject* catalogue = leaveCatalogue(d);
            // Cleared after the name has begun, so the record holds what the change of screen does
            // and not the setup.
            d.clearRecord();
            lumora::SceneFader::instance->LoadLevel(c.scene);
            d.settle();
            ASSERT_EQ(d.sceneName(), c.scene);
            EXPECT_EQ(d.root().shapeManager.get(), catalogue);
            if (!c.prompt) {
                EXPECT_TRUE(d.sounds("").empty()) << "nothing at all";
                EXPECT_FALSE(d.root().banner()->isVisible());
                continue;
            }
            EXPECT_EQ(d.sounds("stop"), Strings{"ALIF"});
            // Language 2 adds a "2" to the clip name: PilihHuruf asks with "pilih huruf" in
            // language 1 and "pilih huruf2" in language 2.
            EXPECT_EQ(d.sounds(), Strings{std::string(c.prompt) + (bahasa == 2 ? "2" : "")});
            EXPECT_TRUE(d.root().banner()->isVisible());
        }
}

TEST(TracingMenus, BackDropsTheCatalogueAtOnceThenClicksResetsAndFadesToTheHubWithMenuMusic) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scene);
        Driver d;
        defineScreens(d);
        d.open(c.scene);
        lumora::Root& root = d.root();
        // Music and counters are moved away from the values that going back must restore, so an
        // unchanged value cannot pass for a reset one.
        root.ChangeMusic(1);
        root.jenisMenulis = "angka";
        root.tingkat = 4;
        root.kesalahan = 2;
        leaveCatalogue(d);
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("BackButton"));
        // These checks come straight after the tap, before the fade is waited for. The catalogue
        // must already be gone from Root and from the engine by then.
        EXPECT_FALSE(root.shapeManager);
        EXPECT_EQ(d.find("ShapesManager"), nullptr);
        // The whole list is compared, so the click has to come before the menu music and nothing
        // else may sound.
        EXPECT_EQ(d.sounds(), (Strings{"button", "music0"}));
        EXPECT_EQ(root.jenisMenulis, "huruf");
        EXPECT_EQ(root.tingkat, 1);
        EXPECT_EQ(root.kesalahan, 0);
        EXPECT_EQ(d.sceneName(), c.scene) << "the screen stays for the fade";
        d.settle();
        EXPECT_EQ(d.sceneName(), "PilihPermainan");
    }
}

TEST(TracingMenus, AnAlbumReachedAtOnceFromTheTracingScreenSilencesTheShapesName) {
    for (const char* album : {"PilihHuruf", "PilihAngka"}) {
        SCOPED_TRACE(album);
        testing_support::SceneDriver d;
        tracing_screen::defineClips(d.engine());
        ASSERT_TRUE(d.boot(album));
        // The album is booted directly, so the kind of writing is set here to match it: "angka"
        // for PilihAngka, "huruf" for PilihHuruf.
        lumora::Root::instance->jenisMenulis =
            std::string(album) == "PilihAngka" ? "angka" : "huruf";
        // The first shape may not be there right after the boot, so the tap waits until it is
        // found.
        ASSERT_TRUE(d.waitUntil([&] { return d.find("Shape-0") != nullptr; }));
        ASSERT_TRUE(d.tapObject("Shape-0"));
        ASSERT_NE(d.sceneName(), album) << "the tracing screen";
        d.frames(3);
        const lumora::AudioSources* sources = lumora::AudioSources::instance.get();
        ASSERT_TRUE(sources && sources->player(1));
        // This pointer is read again after the album is back, so the test relies on the audio
        // source outliving the tracing screen.
        engine::AudioSource* voice = sources->player(1);
        ASSERT_TRUE(voice->isPlaying()) << "the shape's name is being said";
        d.key(engine::Key::Back);  // at once
        d.frames(2);
        ASSERT_EQ(d.sceneName(), album);
        EXPECT_FALSE(voice->isPlaying());
    }
}
