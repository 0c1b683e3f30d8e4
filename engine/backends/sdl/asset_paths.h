#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The asset folders the desktop backend reads from, in order. Each holds sprites/, art/,
// fonts/ and sounds/; the first folder with the file wins.
class AssetPaths {
  public:
    AssetPaths() = default;
    explicit AssetPaths(std::vector<std::filesystem::path> roots);

    void addRoot(const std::filesystem::path& root);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The first existing file among the relative candidates ("sprites/x.png", ...), tried in
    // order in every folder; empty when none exists.
    std::filesystem::path find(const std::vector<std::string>& candidates) const;
    // The folders searched, for a warning that says where it looked.
    std::string describe() const;

    // The folder the engine's asset resolver takes (none when no folder holds the assets).
    static AssetPaths resolved();

  private:
    std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
