// lumora_asset_index [--sizes-only] DIR
// Writes DIR/index.json: every picture of DIR/sprites and DIR/art with its length and its own
// size, which the game reads at start instead of every picture's head. --sizes-only is for a
// package that does not keep its files' times (the browser's): the game then compares lengths
// only. The file is written again only when its text changes or a picture is newer than it, so
// that what is packed from the folder is not packed again for nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/asset_index.h"

namespace fs = std::filesystem;

namespace {

bool upToDate(const fs::path& index, const std::string& text,
              const std::vector<std::string>& folders, const fs::path& root) {
    std::ifstream in(index, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return false;
    if (old != text) return false;
    std::error_code ec;
    const auto written = fs::last_write_time(index, ec);
    if (ec) return false;
    for (const std::string& folder : folders)
        for (fs::directory_iterator it(root / folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code t;
            if (it->last_write_time(t) > written || t) return false;
        }
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    bool times = true;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "--sizes-only") {
        times = false;
        args.erase(args.begin());
    }
    if (args.size() != 1) {
        std::cerr << "usage: lumora_asset_index [--sizes-only] DIR\n";
        return 2;
    }
    const fs::path root = args[0];
    const std::vector<std::string> folders{"sprites", "art"};
    std::vector<std::string> problems;
    const std::string text = engine::AssetIndex::make(root, folders, times, problems);
    for (const std::string& p : problems) std::cerr << "lumora_asset_index: " << p << '\n';
    if (!problems.empty()) return 1;
    const fs::path index = root / engine::AssetIndex::kFile;
    if (upToDate(index, text, folders, root)) return 0;
    const fs::path part = index.string() + ".tmp";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::cerr << "lumora_asset_index: cannot write " << part << '\n';
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(part, index, ec);
    if (ec) {
        std::cerr << "lumora_asset_index: cannot write " << index << ": " << ec.message() << '\n';
        return 1;
    }
    return 0;
}
