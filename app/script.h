#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One line of a headless script (see the README for the language).
struct Command {
    enum Kind {
        Wait, Frames, TimeScale, Tap, TapObject, Press, Move, Release, PressObject, MoveObject,
        Key, Dump, Prefs
    } kind;
    double number = 0;  // seconds, frames or scale
    float x = 0, y = 0;
    std::string text;   // object name or key name
    int line = 0;
};

struct ScriptError {
    int line;
    std::string message;
};

// Parses the whole script first, so that a bad line stops the run before anything happens.
std::vector<Command> parseScript(std::istream& in, std::optional<ScriptError>& error);

}  // namespace app
