#include "game/tracing/progress/shape_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using lumora::ShapeKey;

struct Case {
    const char* key;
    std::size_t count;
    std::optional<std::vector<int>> numbers;
};

TEST(ShapeKey, ReadsTheWantedPiecesAsWholeNumbersOrNothing) {
    const std::vector<Case> cases = {
        {"Path-1-2", 2, std::vector<int>{1, 2}},
        {"Shape-7", 1, std::vector<int>{7}},
        {"Path-0-10", 2, std::vector<int>{0, 10}},
        {"Path-007-08", 2, std::vector<int>{7, 8}},
        {"-3-4", 2, std::vector<int>{3, 4}},  // an empty name is still a name
        {"Path-2147483647-0", 2, std::vector<int>{2147483647, 0}},
        // Pieces after the wanted ones are not read.
        {"Path-1-2-3", 2, std::vector<int>{1, 2}},
        {"Path-1-2-x", 2, std::vector<int>{1, 2}},
        {"Shape-7-Copy", 1, std::vector<int>{7}},
        {"Path-1-2-", 2, std::vector<int>{1, 2}},
        // Missing parts.
        {"Path", 1, std::nullopt},
        {"Path-1", 2, std::nullopt},
        {"Path-", 1, std::nullopt},
        {"Path-1-", 2, std::nullopt},
        {"", 1, std::nullopt},
        {"Path--2", 2, std::nullopt},
        // Not digits.
        {"Path-a-2", 2, std::nullopt},
        {"Path-1-2b", 2, std::nullopt},
        {"Path- 1-2", 2, std::nullopt},
        {"Path-+1-2", 2, std::nullopt},
        {"Path-1.5-2", 2, std::nullopt},
        {"Path-0x1-2", 2, std::nullopt},
        // Too big for an int.
        {"Path-2147483648-1", 2, std::nullopt},
        {"Path-1-99999999999999999999", 2, std::nullopt},
        // A sign is a dash, so a negative number leaves a piece empty.
        {"Path--1-2", 2, std::nullopt},
        {"Path-1--2", 2, std::nullopt},
        {"Shape--7", 1, std::nullopt},
        // Extra dashes before the wanted pieces.
        {"Path--1", 1, std::nullopt},
        {"Path---", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.key + "\" for " + std::to_string(c.count));
        EXPECT_EQ(ShapeKey::Numbers(c.key, c.count), c.numbers);
    }
}

TEST(ShapeKey, AskingForNoNumberGivesNoneWhateverTheKey) {
    for (const char* key : {"", "Path", "Path-x"})
        EXPECT_EQ(ShapeKey::Numbers(key, 0), std::vector<int>{}) << key;
}

}  // namespace
