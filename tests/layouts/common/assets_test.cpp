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
    explicit AssetFolder(const std::string& index) {
        std::filesystem::create_directories(dir_.path() / "sounds");
        std::ofstream(dir_.path() / "sounds" / "index.json") << index;
        if (const char* old = std::getenv("LUMORA_ASSETS")) old_ = old;
        ::setenv("LUMORA_ASSETS", dir_.path().c_str(), 1);
    }
    ~AssetFolder() {
        if (old_)
            ::setenv("LUMORA_ASSETS", old_->c_str(), 1);
        else
            ::unsetenv("LUMORA_ASSETS");
    }
    std::string indexPath() const { return (dir_.path() / "sounds" / "index.json").string(); }

  private:
    testing_support::TempDir dir_;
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
        {"id": "pujian1", "seconds": 1.5}
    ]})");
    testing_support::SceneDriver driver(false);
    layouts::loadAssetCatalog(driver.engine());
    auto& clips = driver.engine().service<engine::ClipLibrary>();
    EXPECT_TRUE(clips.has("button"));
    EXPECT_TRUE(clips.has("pujian1")) << "a missing file field takes the id's name";
    for (const char* bad : {"salah", "komplit", "menu", "manakah"})
        EXPECT_FALSE(clips.has(bad)) << bad;

    const auto w = driver.warnings();
    auto warned = [&](const std::string& what) {
        int n = 0;
        for (const auto& l : w)
            if (l.find(assets.indexPath()) != std::string::npos &&
                l.find(what) != std::string::npos)
                ++n;
        return n;
    };
    EXPECT_EQ(warned("clips[1].file"), 1);
    EXPECT_EQ(warned("clips[2].file"), 1);
    EXPECT_EQ(warned("clips[3].seconds"), 1);
    EXPECT_EQ(warned("clips[4].id"), 1);
    EXPECT_EQ(warned("clips[5].id"), 1);
    EXPECT_EQ(warned("clips[6]"), 1);
    EXPECT_EQ(warned("clips[7].seconds"), 1);
}

TEST(AssetIndex, AnIndexOfTheWrongShapeWarnsAndTheGameStillStarts) {
    for (const char* index : {R"({"clips": 5})", R"([1, 2])", "not json", R"({"clips": null})"}) {
        SCOPED_TRACE(index);
        AssetFolder assets(index);
        testing_support::SceneDriver driver;
        EXPECT_TRUE(driver.boot("Logo"));
        driver.frames(5);
        bool named = false;
        for (const auto& l : driver.warnings())
            if (l.find(assets.indexPath()) != std::string::npos) named = true;
        EXPECT_TRUE(named);
    }
}
