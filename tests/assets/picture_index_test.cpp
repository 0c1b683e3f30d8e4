// The built picture index lists every picture of the built assets with the size its own file
// gives, so that the game's start reads no picture's head.

#ifdef LUMORA_ASSETS_BUILT

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/asset_index.h"

namespace fs = std::filesystem;

TEST(PictureIndex, TheBuiltIndexCoversEveryPictureWithItsOwnSize) {
    const fs::path root(LUMORA_ASSET_DIR);
    const std::vector<std::string> folders{"sprites", "art"};
    std::size_t pictures = 0;
    for (const auto& folder : folders)
        for (const auto& e : fs::directory_iterator(root / folder))
            if (e.path().extension() == ".png" || e.path().extension() == ".svg") ++pictures;
    ASSERT_GT(pictures, 300u) << "cards, tracing strokes and the vector art";

    const auto listing = engine::AssetIndex::list(root, folders);
    EXPECT_EQ(listing.fromIndex, pictures);
    EXPECT_EQ(listing.fromFiles, 0u);
    for (const auto& note : listing.notes) ADD_FAILURE() << note.text;

    // What the folder gives now, read from every picture's head, is what the build wrote.
    std::vector<std::string> problems;
    const std::string now = engine::AssetIndex::make(root, folders, true, problems);
    EXPECT_TRUE(problems.empty());
    std::ifstream in(root / engine::AssetIndex::kFile);
    const std::string built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(built, now);
}

#endif  // LUMORA_ASSETS_BUILT
