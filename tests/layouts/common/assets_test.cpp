// A damaged asset index costs the entries it damages, never the game.

#include "layouts/common/assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/clip_library.h"
#include "tests/support/scene_driver.h"

namespace {

// Points LUMORA_ASSETS at a folder of the test's own for as long as it lives.
class AssetFolder {
  public:
    // Writes the given text as sounds/index.json and only then sets the variable. An AssetFolder
    // has to be made before the index is loaded or the game booted.
    explicit AssetFolder(const std::string& index) {
        std::filesystem::create_directories(dir_.path() / "sounds");
        // The unnamed stream is closed at the end of this statement, so the whole text is in the
        // file before anything reads it.
        std::ofstream(dir_.path() / "sounds" / "index.json") << index;
        // Copied into a string at once, because the pointer from getenv may no longer be good
        // after setenv.
        if (const char* old = std::getenv("LUMORA_ASSETS")) old_ = old;
        ::setenv("LUMORA_ASSETS", dir_.path().c_str(), 1);
    }
    // The variable belongs to the whole process, so it is put back for the tests that follow. This
    // body runs before dir_ is destroyed.
    ~AssetFolder() {
        if (old_)
            ::setenv("LUMORA_ASSETS", old_->c_str(), 1);
        else
            ::unsetenv("LUMORA_ASSETS");
    }
    std::string indexPath() const { return (dir_.path() / "sounds" / "index.json").string(); }

  private:
    testing_support::TempDir dir_;
    // Empty means the variable was not set, which is different from being set to an empty text and
    // is restored with unsetenv.
    std::optional<std::string> old_;
};

}  // namespace

TEST(AssetIndex, AFieldOfTheWrongTypeLeavesOutItsEntryWithAWarningNamingFileAndField) {
    AssetFolder assets(R"({"clips": [
        {"id": "button", "file": "button.ogg", "seconds": 0.2},
        {"id": "salah", "file": 7},
        {"id": "komplit", "file": null},
        {"id": "menu", "seconds": "long"},
        {"id": 12, "file": "x.ogg"},
        {"file": "y.ogg"},
        "bintang",
        {"id": "manakah", "seconds": -1},
        {"id": "pujian1", "seconds": 1.5},
        {"id": "music0", "seconds": 36, "later": "yes"}
    ]})");
    testing_support::SceneDriver driver(false);
    layouts::loadAssetCatalog(driver.engine());
    auto& clips = driver.engine().service<engine::ClipLibrary>();
    EXPECT_TRUE(clips.has("button"));
    EXPECT_TRUE(clips.has("pujian1")) << "a missing file field takes the id's name";
    for (const char* bad : {"salah", "komplit", "menu", "manakah", "music0"})
        EXPECT_FALSE(clips.has(bad)) << bad;

    const auto w = driver.warnings();
    // Counts the warnings that name both the index file and the given field; exactly one is
    // expected for each damaged entry.
    auto warned = [&](const std::string& what) {
        int n = 0;
        for (const auto& l : w)
            if (l.find(assets.indexPath()) != std::string::npos &&
                l.find(what) != std::string::npos)
                ++n;
        return n;
    };
    // The number is the entry's place in the array, from 0: salah is clips[1], the bare string is
    // clips[6]. An entry without a usable id can be named only this way.
    EXPECT_EQ(warned("clips[1].file"), 1);
    EXPECT_EQ(warned("clips[2].file"), 1);
    EXPECT_EQ(warned("clips[3].seconds"), 1);
    EXPECT_EQ(warned("clips[4].id"), 1);
    EXPECT_EQ(warned("clips[5].id"), 1);
    EXPECT_EQ(warned("clips[6]"), 1);
    EXPECT_EQ(warned("clips[7].seconds"), 1);
    EXPECT_EQ(warned("clips[9].later"), 1);
}

// The browser fetches the music once the game has drawn: at start-up its file is not there.
TEST(AssetIndex, AClipWhoseFileComesLaterKeepsItsLengthWithoutAWord) {
    AssetFolder assets(R"({"clips": [
        {"id": "music0", "file": "music0.ogg", "seconds": 36, "bytes": 173383, "later": true},
        {"id": "music1", "file": "music1.ogg", "seconds": 32, "later": false}
    ]})");
    testing_support::SceneDriver driver(false);
    layouts::loadAssetCatalog(driver.engine());
    auto& clips = driver.engine().service<engine::ClipLibrary>();
    const auto later = clips.get("music0");
    // Neither music file exists in the folder. What differs is `later`: music0 is not marked
    // unreadable and keeps its 36 seconds, while music1 is marked.
    EXPECT_TRUE(later->later);
    EXPECT_FALSE(later->unreadable);
    EXPECT_DOUBLE_EQ(later->length, 36);
    const auto now = clips.get("music1");
    EXPECT_FALSE(now->later);
    EXPECT_TRUE(now->unreadable) << "a file that should be there and is not";
    int about = 0;
    for (const auto& w : driver.warnings()) about += w.find("music0") != std::string::npos;
    EXPECT_EQ(about, 0);
}

TEST(AssetIndex, AnIndexOfTheWrongShapeWarnsAndTheGameStillStarts) {
    // A number, a top-level array, text that does not parse and a null in place of the list.
    for (const char* index : {R"({"clips": 5})", R"([1, 2])", "not json", R"({"clips": null})"}) {
        SCOPED_TRACE(index);
        AssetFolder assets(index);
        testing_support::SceneDriver driver;
        EXPECT_TRUE(driver.boot("Logo"));
        driver.frames(5);
        // One warning with the index's path is enough here, as no single entry can be named.
        bool named = false;
        for (const auto& l : driver.warnings())
            if (l.find(assets.indexPath()) != std::string::npos) named = true;
        EXPECT_TRUE(named);
    }
}
