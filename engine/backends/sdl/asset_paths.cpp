/*
 * Searches an ordered list of distinct asset folders for the first regular file. With no folders,
 * find returns an empty path and describe gives a placeholder.
 */
#include "engine/backends/sdl/asset_paths.h"

#include <system_error>

#include "engine/app/asset_resolver.h"

namespace engine {

AssetPaths::AssetPaths(std::vector<std::filesystem::path> roots) {
    for (auto& r : roots) addRoot(r);
}

void AssetPaths::addRoot(const std::filesystem::path& root) {
    if (root.empty()) return;
    // Compared as spelled: "assets" and "./assets" are two roots.
    for (const auto& r : roots_)
        if (r == root) return;
    roots_.push_back(root);
}

std::filesystem::path AssetPaths::find(const std::vector<std::string>& candidates) const {
    std::error_code ec;
    // Folder order outranks candidate order: a later candidate in the first folder beats the first
    // candidate in the second.
    for (const auto& root : roots_)
        for (const auto& c : candidates) {
            std::filesystem::path p = root / c;
            // With the error code, a failed check gives false instead of throwing, so the search
            // continues.
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    return {};
}

std::string AssetPaths::describe() const {
    if (roots_.empty()) return "(no asset folder)";
    std::string out;
    for (const auto& r : roots_) {
        if (!out.empty()) out += ", ";
        out += r.string();
    }
    return out;
}

AssetPaths AssetPaths::resolved() {
    AssetPaths paths;
    if (auto choice = AssetResolver::resolve(); choice.taken) paths.addRoot(choice.taken->dir);
    return paths;
}

}  // namespace engine
