/*
 * Finds the asset folder by building an ordered list of candidates and taking the first that holds
 * kIndex. places() makes the list, choose() walks it and report() puts the outcome in one log
 * line. The labels in AssetPlace::what are more than log text: report() and Settings each compare
 * one, so a label changed here must be changed there too.
 */
#include "engine/app/asset_resolver.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/recorder.h"

namespace engine {

namespace fs = std::filesystem;

std::vector<AssetPlace> AssetResolver::places() {
    return places(std::getenv("LUMORA_ASSETS"), programPath());
}

std::vector<AssetPlace> AssetResolver::places(const char* env, const fs::path& program) {
    std::vector<AssetPlace> out;
    // A variable set to an empty string counts as unset.
    if (env && *env) out.push_back({"$LUMORA_ASSETS", fs::path(env)});
    if (!program.empty()) {
        const fs::path bin = program.parent_path();
#ifdef LUMORA_DATA_FROM_BIN
        // lexically_normal() works on the text alone, so the folder need not exist:
        // /opt/bin/../share becomes /opt/share.
        out.push_back(
            {"the installed data folder", (bin / LUMORA_DATA_FROM_BIN).lexically_normal()});
#endif
        out.push_back({"the folder beside the program", bin / "assets"});
    }
#ifdef LUMORA_BUILD_ASSET_DIR
    out.push_back({"the build folder", fs::path(LUMORA_BUILD_ASSET_DIR)});
#endif
    return out;
}

AssetResolver::Choice AssetResolver::choose(const std::vector<AssetPlace>& places) {
    Choice c;
    std::error_code ec;
    for (const AssetPlace& p : places) {
        c.tried.push_back(p);
        // With ec given, a place that is missing or cannot be examined yields false instead of
        // throwing, and the walk goes on.
        if (fs::is_regular_file(p.dir / kIndex, ec)) {
            c.taken = p;
            break;
        }
    }
    return c;
}

void AssetResolver::report(const Choice& choice, Log& log) {
    auto describe = [](const AssetPlace& p) { return p.what + " (" + p.dir.string() + ")"; };
    if (!choice.taken) {
        std::string tried;
        for (const AssetPlace& p : choice.tried) tried += (tried.empty() ? "" : ", ") + describe(p);
        log.warning(std::string("No asset folder found: none of ") +
                    (tried.empty() ? "(no place)" : tried) + " holds " + kIndex +
                    "; the game is silent and bare");
        return;
    }
    // A taken place is also in tried, so front() has an element here.
    const AssetPlace& first = choice.tried.front();
    // $LUMORA_ASSETS comes first when set, so this warns that the user's own choice was passed
    // over.
    if (first.what == "$LUMORA_ASSETS" && choice.taken->what != first.what) {
        log.warning("$LUMORA_ASSETS (" + first.dir.string() + ") holds no " + kIndex +
                    "; assets from " + describe(*choice.taken));
        return;
    }
    log.info("Assets from " + describe(*choice.taken));
}

fs::path AssetResolver::programPath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // The empty path makes places() leave out the folders found from the program.
    if (ec) return {};
    return exe;
}

}  // namespace engine
