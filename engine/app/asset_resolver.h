#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Log;

// One place where the game's assets (sounds/, sprites/, art/, fonts/, shapes/) may be.
struct AssetPlace {
    std::string what;  // "$LUMORA_ASSETS", "the installed data folder", ...
    std::filesystem::path dir;
};

// The one way every part of the game finds its asset folder: $LUMORA_ASSETS when set, else
// the installed data folder (<prefix>/share/lumora, found from the program's own place so that
// a copy installed to any prefix finds its data), else "assets" beside the program, else the
// build's own folder. The first place that holds the asset index wins.
class AssetResolver {
  public:
    static constexpr const char* kIndex = "sounds/index.json";

    struct Choice {
        std::optional<AssetPlace> taken;
        std::vector<AssetPlace> tried;  // every place looked at, in order
    };

    // The places in their order for this process (environment and program path).
    static std::vector<AssetPlace> places();
    // The same for a given $LUMORA_ASSETS (null when unset) and program path.
    static std::vector<AssetPlace> places(const char* env, const std::filesystem::path& program);
    static Choice choose(const std::vector<AssetPlace>& places);
    static Choice resolve() { return choose(places()); }

    // One line: information naming the folder taken, or one warning naming every place tried.
    static void report(const Choice& choice, Log& log);

    // The running program's file, or empty when the system does not say.
    static std::filesystem::path programPath();
};

}  // namespace engine
