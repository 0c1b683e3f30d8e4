#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A line of text cut into runs that one font draws in one direction, in the order they stand
// on screen from left to right. Arabic letters form right-to-left runs; Arabic-Indic digits
// are their own left-to-right runs (so ١٠ stays ١٠); everything else is Latin. Spaces and
// punctuation between runs follow the Unicode bidirectional rules for neutrals, and runs are
// reordered by their embedding levels.
class TextRuns {
  public:
    enum class Script { Latin, Arabic, ArabicDigits };
    struct Run {
        Script script;
        std::string text;  // UTF-8, in reading order (the shaper lays it out)
    };

    static std::vector<Run> split(std::string_view utf8);
    // Whether the line reads from right to left (its first letter is Arabic).
    static bool rightToLeft(std::string_view utf8);
};

}  // namespace engine
