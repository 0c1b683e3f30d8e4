#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lumora {

// The numbers of a name of the pattern "Name-a-b" (a cell "Shape-7", a stroke "Path-1-2"): the
// name split at "-", the pieces after the first read as whole numbers.
struct ShapeKey {
    // Pieces 1 to `count` as whole numbers; pieces after them are not read. Empty when one of
    // them is missing, empty, holds anything but decimal digits or does not fit an int.
    static std::optional<std::vector<int>> Numbers(std::string_view key, std::size_t count);
};

}  // namespace lumora
