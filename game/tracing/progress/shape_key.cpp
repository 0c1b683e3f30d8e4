/*
 * Walks a key from one dash to the next, turning each piece between them into an int and giving up
 * at the first piece that is not one.
 */
#include "game/tracing/progress/shape_key.h"

#include <charconv>
#include <system_error>

namespace lumora {

std::optional<std::vector<int>> ShapeKey::Numbers(std::string_view key, std::size_t count) {
    std::vector<int> numbers;
    numbers.reserve(count);
    std::size_t dash = key.find('-');
    while (numbers.size() < count) {
        if (dash == std::string_view::npos) return std::nullopt;
        const std::size_t begin = dash + 1;
        // After the last piece this is npos, which the check above turns into a failure if more
        // numbers are wanted: "Path-1" with a count of 2 gives nullopt.
        dash = key.find('-', begin);
        const std::string_view piece =
            key.substr(begin, dash == std::string_view::npos ? dash : dash - begin);
        // from_chars alone would take a sign; a piece is digits only.
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        int value = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
        numbers.push_back(value);
    }
    return numbers;
}

}  // namespace lumora
