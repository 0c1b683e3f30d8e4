/*
 * These tests check how DataManager files a child's progress in the preferences store and reads it
 * back. Most use a fixture that boots a scene holding Root, because the text in Root's
 * jenisMenulis becomes part of the keys and can be switched in mid-test. Saves go through the live
 * engine, and the file is then opened again as a second store to prove that the data left memory.
 * The remaining tests need other conditions: no Root at all, colour text alone, or forked child
 * processes that are killed during a save.
 */
#include "game/tracing/progress/data_manager.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <locale>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "game/core/root.h"
#include "game/tracing/progress/common_util.h"
#include "tests/support/scene_driver.h"

using engine::Color;
using lumora::DataManager;
using lumora::Root;
using Stars = lumora::ShapesManager::Shape::StarsNumber;
using testing_support::SceneDriver;
using testing_support::TempDir;

// glibc keeps the search path it builds from LOCPATH when it opens a locale; the leak checker of
// the sanitizer build would report those few bytes as ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its unmangled name, hence the C linkage, and ignores
    // leaks whose stack holds a function matching the pattern.
    return "leak:__argz_add_sep\n";
}

namespace {

// GoogleTest builds a new fixture for each test, so the driver and its booted scene are not
// carried from one test to the next.
struct DataManagerTest : ::testing::Test {
    SceneDriver d{false};

    void SetUp() override {
        d.engine().scenes().define("Album", [](engine::Engine& e) {
            engine::GameObject* g = e.createObject("Root");
            g->addComponent<engine::AudioSource>();
            g->addComponent<Root>();
        });
        d.boot("Album");
        d.frames(1);  // Root's first frame writes the app's own keys
    }
    engine::Engine& e() { return d.engine(); }
    // Needs a live Root, so it may only be called once SetUp has booted the scene. Keys follow the
    // value at the time of each call, which lets one test move between kinds.
    void kind(const char* w) { Root::instance->jenisMenulis = w; }
    // What another run of the app would read from the file.
    std::map<std::string, engine::Preferences::Value> onDisk() {
        // The second store logs to its own recorder, so reopening the file cannot change the
        // warning counts the tests take from the driver. The map is returned by value and
        // therefore outlives the temporary store.
        engine::Recorder r;
        engine::Log log(r);
        return engine::Preferences::open(d.prefsFile(), log)->all();
    }
};

}  // namespace

TEST_F(DataManagerTest, KeysCarryTheWritingKindAndThePlainIndex) {
    kind("huruf");
    EXPECT_EQ(DataManager::GetStarsStrKey(e(), 3), "Shape-huruf3-Stars");
    EXPECT_EQ(DataManager::GetLockedStrKey(e(), 3), "Shape-huruf3-isLocked");
    EXPECT_EQ(DataManager::GetPathStrKey(e(), 3, 1, 2), "Shape-huruf3-Path-1-2");
    kind("angka");
    EXPECT_EQ(DataManager::GetLockedStrKey(e(), 10), "Shape-angka10-isLocked");
    EXPECT_EQ(DataManager::GetStarsStrKey(e(), 0), "Shape-angka0-Stars");

    // The saves write exactly these keys.
    DataManager::SaveShapeLockedStatus(e(), 10, false);
    DataManager::SaveShapePathColor(e(), 10, 4, 4, Color{1, 0, 0, 1});
    // Unlocked is stored as the integer 0, not by removing the key; a missing key would read as
    // locked.
    EXPECT_EQ(d.prefs().findInt("Shape-angka10-isLocked"), 0);
    EXPECT_EQ(d.prefs().findString("Shape-angka10-Path-4-4"), "1,0,0,1");
}

TEST_F(DataManagerTest, AnEmptyStoreReadsLockedWithoutStarsAndWhite) {
    for (const char* w : {"huruf", "angka"}) {
        kind(w);
        // Nothing has been saved under these keys, so each getter must supply its own default for
        // both kinds.
        for (int id = 0; id < 30; ++id) {
            EXPECT_TRUE(DataManager::IsShapeLocked(e(), id));
            EXPECT_EQ(DataManager::GetShapeStars(e(), id), Stars::ZERO);
            EXPECT_EQ(DataManager::GetShapePathColor(e(), id, 1, 2), Color::white());
        }
    }
}

TEST_F(DataManagerTest, EverySaveReachesTheFileAndReadsBack) {
    kind("huruf");
    DataManager::SaveShapeStars(e(), 4, Stars::ONE);
    // Both steps are checks in themselves: at() throws if the key never reached the file, and
    // std::get throws if it was stored as another type than int.
    EXPECT_EQ(std::get<int>(onDisk().at("Shape-huruf4-Stars")), 1);
    EXPECT_EQ(DataManager::GetShapeStars(e(), 4), Stars::ONE);
    DataManager::SaveShapeStars(e(), 4, Stars::THREE);
    EXPECT_EQ(DataManager::GetShapeStars(e(), 4), Stars::THREE) << "the latest result counts";

    // These values are put in the store directly, past DataManager. Neither 9 nor -2 is a star
    // count, and both must fall back to ZERO instead of being cast to the enum.
    for (int stored : {0, 9, -2}) {
        d.prefs().setInt("Shape-huruf5-Stars", stored);
        EXPECT_EQ(DataManager::GetShapeStars(e(), 5), Stars::ZERO) << stored;
    }

    DataManager::SaveShapeLockedStatus(e(), 6, false);
    EXPECT_EQ(std::get<int>(onDisk().at("Shape-huruf6-isLocked")), 0);
    EXPECT_FALSE(DataManager::IsShapeLocked(e(), 6));
    DataManager::SaveShapeLockedStatus(e(), 6, true);
    EXPECT_TRUE(DataManager::IsShapeLocked(e(), 6));
    // The default and the fallback differ here: an absent key means locked, but a stored number
    // other than 1, such as 2, means unlocked.
    d.prefs().setInt("Shape-huruf6-isLocked", 2);
    EXPECT_FALSE(DataManager::IsShapeLocked(e(), 6)) << "only 1 is locked";

    DataManager::SaveShapePathColor(e(), 7, 1, 2, Color{0.5f, 0.25f, 1, 1});
    EXPECT_EQ(std::get<std::string>(onDisk().at("Shape-huruf7-Path-1-2")), "0.5,0.25,1,1");
    EXPECT_EQ(DataManager::GetShapePathColor(e(), 7, 1, 2), (Color{0.5f, 0.25f, 1, 1}));
    // Two components instead of four give the clear colour, while an absent key gives white, so a
    // caller can tell damaged text from an unpainted path.
    d.prefs().setString("Shape-huruf7-Path-2-3", "0.5,0.25");
    EXPECT_EQ(DataManager::GetShapePathColor(e(), 7, 2, 3), Color::clear());
    // The count covers the whole test, so the odd star and lock values above must have been read
    // without a warning.
    EXPECT_EQ(d.warnings().size(), 1u) << "a malformed colour is logged";
}

TEST_F(DataManagerTest, LettersAndNumbersNeverMix) {
    kind("huruf");
    DataManager::SaveShapeStars(e(), 0, Stars::THREE);
    DataManager::SaveShapeLockedStatus(e(), 1, false);
    DataManager::SaveShapePathColor(e(), 0, 1, 2, Color{1, 0, 0, 1});
    kind("angka");
    EXPECT_EQ(DataManager::GetShapeStars(e(), 0), Stars::ZERO);
    EXPECT_TRUE(DataManager::IsShapeLocked(e(), 1));
    EXPECT_EQ(DataManager::GetShapePathColor(e(), 0, 1, 2), Color::white());
    // Same index, other kind: if the kind were missing from the key, this ONE would replace the
    // THREE saved for letters.
    DataManager::SaveShapeStars(e(), 0, Stars::ONE);
    kind("huruf");
    EXPECT_EQ(DataManager::GetShapeStars(e(), 0), Stars::THREE);
    EXPECT_TRUE(d.prefs().hasKey("Shape-huruf0-Stars"));
    EXPECT_TRUE(d.prefs().hasKey("Shape-angka0-Stars"));
}

TEST_F(DataManagerTest, ResetGameEmptiesTheWholeStore) {
    // Root's first frame wrote this key. Requiring it here shows that the store holds more than
    // shape progress before the reset.
    ASSERT_TRUE(d.prefs().hasKey("Lumora Initialized"));
    kind("huruf");
    DataManager::SaveShapeStars(e(), 2, Stars::TWO);
    DataManager::SaveShapeLockedStatus(e(), 3, false);
    kind("angka");
    DataManager::SaveShapePathColor(e(), 1, 1, 2, Color{0, 1, 0, 1});
    // A key without the shape prefix, so a reset that removed only shape keys would fail below.
    d.prefs().setInt("GDPR", 123);

    DataManager::ResetGame(e());
    // Memory and file are checked apart, since clearing only the loaded copy would bring the old
    // progress back on the next run.
    EXPECT_TRUE(d.prefs().all().empty());
    EXPECT_TRUE(onDisk().empty());
    for (const char* key : {"Lumora Initialized", "BestScoreLumoraJigsaw1", "GDPR"})
        EXPECT_FALSE(d.prefs().hasKey(key)) << key;
    kind("huruf");
    EXPECT_TRUE(DataManager::IsShapeLocked(e(), 3));
    EXPECT_EQ(DataManager::GetShapeStars(e(), 2), Stars::ZERO);
}

TEST(DataManager, WithoutRootNothingIsFiledAndTheDefaultsAreRead) {
    // No scene is booted, so there is no Root to supply the kind. The save must be dropped, not
    // filed under a key lacking its kind, and the reads must fall back to the defaults with a
    // warning logged.
    SceneDriver d(false);
    DataManager::SaveShapeStars(d.engine(), 0, Stars::TWO);
    EXPECT_TRUE(d.prefs().all().empty());
    EXPECT_TRUE(DataManager::IsShapeLocked(d.engine(), 0));
    EXPECT_EQ(DataManager::GetShapePathColor(d.engine(), 0, 1, 2), Color::white());
    EXPECT_FALSE(d.warnings().empty());
}

TEST(DataManager, ColourComponentsArePlainShortDecimals) {
    // The texts carry at most seven significant digits, no trailing zeros and no exponent. For
    // example 4/255 is 0.0156862745, which is written as 0.01568628, and 0.00001 must not turn
    // into 1e-05.
    const std::pair<Color, const char*> cases[] = {
        {{1, 1, 1, 1}, "1,1,1,1"},
        {{0.5f, 0, 0.25f, 1}, "0.5,0,0.25,1"},
        {{1.0f / 3, 0.1f, 0.00001f, 0.9999999f}, "0.3333333,0.1,0.00001,0.9999999"},
        {{235.0f / 255, 4.0f / 255, 0, 1}, "0.9215686,0.01568628,0,1"},
    };
    engine::Recorder r;
    engine::Log log(r);
    for (const auto& [c, text] : cases) {
        EXPECT_EQ(DataManager::ColorToString(c), text);
        const Color back = lumora::CommonUtil::StringRGBAToColor(text, log);
        // Rounding to seven digits loses a little: one third comes back as 0.3333333, less than a
        // ten-millionth away, so the comparison allows a small tolerance.
        EXPECT_NEAR(back.r, c.r, 1e-6);
        EXPECT_NEAR(back.g, c.g, 1e-6);
        EXPECT_NEAR(back.b, c.b, 1e-6);
        EXPECT_NEAR(back.a, c.a, 1e-6);
    }
}

namespace {

// The Indonesian locale writes one half as "0,5"; scripts/setup.sh installs and generates it.
// Where only its source is here, it is built for the test. Null when neither works.
locale_t commaLocale(const TempDir& dir) {
    // The caller owns the returned locale and has to release it with freelocale.
    if (locale_t l = newlocale(LC_ALL_MASK, "id_ID.UTF-8", nullptr)) return l;
    const std::string cmd =
        "localedef -i id_ID -f UTF-8 '" + dir.file("id_ID.UTF-8") + "' >/dev/null 2>&1";
    // The command's output is discarded, so a missing tool or locale source shows only as a
    // non-zero status, which becomes null.
    if (std::system(cmd.c_str()) != 0) return nullptr;
    // glibc searches LOCPATH for a directory named after the locale, which localedef has just
    // written there. The variable is needed only while newlocale loads it.
    setenv("LOCPATH", dir.path().c_str(), 1);
    locale_t l = newlocale(LC_ALL_MASK, "id_ID.UTF-8", nullptr);
    unsetenv("LOCPATH");
    return l;
}

struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST_F(DataManagerTest, ColoursIgnoreACommaLocale) {
    TempDir dir;
    // The C library's numbers (this thread) and the C++ streams' both write a comma.
    locale_t comma = commaLocale(dir);
    ASSERT_TRUE(comma) << "no id_ID.UTF-8 locale: scripts/setup.sh installs and generates it";
    // uselocale switches the calling thread only and returns the locale that was active, which is
    // kept for restoring.
    locale_t before = uselocale(comma);
    // Proves the switch took effect; without it the test could pass under a point locale and show
    // nothing.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    // The C++ global locale is set separately because a locale built from a custom facet has no
    // name and so leaves the C locale alone. The new locale takes ownership of the facet and
    // deletes it.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');

    kind("huruf");
    // The comma also separates components. With comma decimals this colour would become
    // 0,5,0,25,1,0,75, seven pieces instead of four.
    DataManager::SaveShapePathColor(e(), 0, 1, 2, Color{0.5f, 0.25f, 1, 0.75f});
    const std::string stored = d.prefs().getString("Shape-huruf0-Path-1-2");
    const Color back = DataManager::GetShapePathColor(e(), 0, 1, 2);

    // Both locales are restored before the results are checked, so later tests do not inherit
    // them. The thread must leave the comma locale before it is freed, as freeing one in use is
    // undefined.
    std::locale::global(previous);
    uselocale(before);
    freelocale(comma);
    EXPECT_EQ(stored, "0.5,0.25,1,0.75");
    EXPECT_EQ(back, (Color{0.5f, 0.25f, 1, 0.75f}));
    EXPECT_TRUE(d.warnings().empty());
}

namespace {

using Values = std::map<std::string, engine::Preferences::Value>;

// The shape keys of a store file, as the next run of the app reads them.
Values shapeKeys(const std::string& file) {
    engine::Recorder r;
    engine::Log log(r);
    Values out;
    // Root writes keys of its own, so only shape keys are kept and two files can be compared by
    // progress alone.
    for (const auto& [k, v] : engine::Preferences::open(file, log)->all())
        if (k.starts_with("Shape-")) out.emplace(k, v);
    return out;
}

// One result yields five writes: the stars of shape 0, the unlock of shape 1 and three path
// colours. The kill test depends on that number.
DataManager::ShapeResult result(Stars stars, Color colour) {
    DataManager::ShapeResult r;
    r.ID = 0;
    r.stars = stars;
    r.unlocked = {1};
    r.colors = {{1, 2, colour}, {2, 3, colour}, {4, 4, colour}};
    return r;
}

// A run of the app on `file` that saves `before`, then `after`, and is killed (SIGKILL) right
// after the store reports its write number `killAt` of the second save (-1: not killed).
void runAndKill(const std::string& file, int killAt) {
    SceneDriver d(false, file);
    d.engine().scenes().define("Album", [](engine::Engine& e) {
        engine::GameObject* g = e.createObject("Root");
        g->addComponent<engine::AudioSource>();
        g->addComponent<Root>();
    });
    d.boot("Album");
    d.frames(1);
    DataManager::SaveShapeResult(d.engine(), result(Stars::ONE, {1, 0, 0, 1}));
    int reports = 0;
    // Set only after the first save, so the count starts at the second save's first report.
    d.prefs().setObserver([&](const engine::Preferences::Change&, bool) {
        // The count is compared before it is raised, so 0 kills at the first report and -1 never
        // matches. SIGKILL cannot be caught, so no destructor gets a chance to finish the write.
        if (reports++ == killAt) ::raise(SIGKILL);
    });
    DataManager::SaveShapeResult(d.engine(), result(Stars::THREE, {0, 0, 1, 1}));
    // Ends the forked child without running destructors or exit handlers and without returning
    // into the parent's test run.
    std::_Exit(0);
}

}  // namespace

TEST(DataManager, AKillAtAnyWriteOfAFinishedShapesSaveLeavesTheOldProgressOrAllTheNew) {
    TempDir dir;
    const std::string before = dir.file("before.db"), after = dir.file("after.db");
    auto run = [](const std::string& file, int killAt) {
        const pid_t pid = ::fork();
        if (pid == 0) runAndKill(file, killAt);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    };
    // The kill at the first report of the second save leaves a file with only the first save,
    // which serves as the old progress. The run with -1 completes both saves and gives the new
    // one.
    run(before, 0);
    run(after, -1);
    const Values old = shapeKeys(before), whole = shapeKeys(after);
    ASSERT_EQ(old.size(), 5u);
    ASSERT_EQ(whole.size(), 5u);
    ASSERT_NE(old, whole);
    // The five writes (stars, the unlock, three colours) are reported as tried, then all five
    // again once the save has committed.
    for (int killAt = 0; killAt < 10; ++killAt) {
        SCOPED_TRACE(killAt);
        const std::string file = dir.file("kill" + std::to_string(killAt) + ".db");
        const int status = run(file, killAt);
        // Also proves that each report number up to 9 was reached, because a child that saw fewer
        // reports would exit normally.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(shapeKeys(file), killAt < 5 ? old : whole)
            << (killAt < 5 ? "a kill inside the save leaves the old progress"
                           : "a kill after its commit keeps all of the new");
    }
}

TEST_F(DataManagerTest, StarsOfWritingFromMemoryHaveTheirOwnKeyAndKeepTheBest) {
    kind("angka");
    EXPECT_EQ(DataManager::GetWriteStarsStrKey(e(), 10), "Shape-angka10-WriteStars");
    EXPECT_EQ(DataManager::GetShapeWriteStars(e(), 10), Stars::ZERO) << "absent";
    DataManager::ShapeResult written;
    written.ID = 10;
    // Only the written stars are set; the traced stars stay unset, and the save must then create
    // no key for them.
    written.writeStars = Stars::TWO;
    DataManager::SaveShapeResult(e(), written);
    written.writeStars = Stars::ONE;
    DataManager::SaveShapeResult(e(), written);
    EXPECT_EQ(DataManager::GetShapeWriteStars(e(), 10), Stars::TWO) << "the best is kept";
    EXPECT_FALSE(e().prefs().hasKey(DataManager::GetStarsStrKey(e(), 10)))
        << "the traced stars are not touched";
    // A traced result and a written one in one save: each under its own key, on disk.
    DataManager::ShapeResult both = result(Stars::ONE, {1, 0, 0, 1});
    both.ID = 10;
    both.writeStars = Stars::THREE;
    DataManager::SaveShapeResult(e(), both);
    const auto disk = onDisk();
    EXPECT_EQ(std::get<int>(disk.at("Shape-angka10-WriteStars")), 3);
    EXPECT_EQ(std::get<int>(disk.at("Shape-angka10-Stars")), 1);
    // A stored value that is no star count reads as none.
    e().prefs().setInt("Shape-angka10-WriteStars", 7);
    EXPECT_EQ(DataManager::GetShapeWriteStars(e(), 10), Stars::ZERO);
    kind("huruf");
    EXPECT_EQ(DataManager::GetShapeWriteStars(e(), 10), Stars::ZERO) << "letters are apart";
}
