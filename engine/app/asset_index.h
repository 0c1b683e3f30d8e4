#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The pictures of an asset folder with their own sizes, written once when the assets are made
// (index.json at the folder's top), so that start-up reads one file and not the head of every
// picture. An entry is trusted only for a file of the length it records that was not changed
// after the index was written; every other picture (one the index does not list, or a
// damaged index) is sized from its own file, as without an index.
class AssetIndex {
  public:
    static constexpr const char* kFile = "index.json";

    struct Picture {
        std::string name;  // the file's name without its extension: the sprite's name
        std::string file;  // relative to the folder, with '/'
        Vec2 size;
    };
    struct Note {
        bool warning = false;
        std::string text;
    };
    struct Listing {
        std::vector<Picture> pictures;  // folder by folder, in the order the folder lists them
        std::vector<Note> notes;        // what to log, in order
        std::size_t fromIndex = 0;      // pictures whose size came from the index
        std::size_t fromFiles = 0;      // pictures whose size came from their own file
    };

    // Every .png and .svg in the given folders of root, sized from the index where it can be
    // trusted. Touches nothing but the files: safe on any thread.
    static Listing list(const std::filesystem::path& root, const std::vector<std::string>& folders);

    // The index text for root's pictures, each sized from its own file; `problems` gets one
    // line for each picture left out. With `times` false (a package that does not keep its
    // files' times), only the lengths are compared.
    static std::string make(const std::filesystem::path& root,
                            const std::vector<std::string>& folders, bool times,
                            std::vector<std::string>& problems);
};

}  // namespace engine
