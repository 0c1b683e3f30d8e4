/*
 * Writes the texts that the program prints about itself: the usage line, the full help and the
 * version. Usage and help both walk one option table, so their option lists cannot differ.
 * parseOptions does not read that table, so an option added here still has to be handled there, or
 * in main as --help and --version are.
 */
#include "app/help.h"

#include "engine/app/asset_resolver.h"
#include "engine/app/settings.h"

#ifndef LUMORA_VERSION
// Must be a string literal, since printHelp and printVersion join it to their own text by literal
// concatenation.
#define LUMORA_VERSION "unknown"
#endif

namespace app {

const std::vector<OptionHelp>& optionHelp() {
    static const std::vector<OptionHelp> options = {
        {"--headless", "", "run without a window, printing what happens as JSON lines"},
        {"--scene", "NAME", "start on the scene NAME (default Logo)"},
        {"--seed", "N", "seed the game's random numbers with N"},
        {"--prefs", "FILE", "keep the progress in FILE instead of the user's data folder"},
        {"--settings", "FILE", "read the settings from FILE"},
        {"--size", "WxH", "window or screen size in pixels (default 1280x720)"},
        {"--script", "FILE|-", "run the script FILE (- for standard input), then end"},
        {"--screenshot", "FILE.png", "run like --headless in the renderer and save the last frame"},
        {"--renderer", "gl|software|auto",
         "draw with OpenGL or SDL's own software renderer;\n"
         "                          auto (the default, or the setting \"renderer\") draws in\n"
         "                          software where OpenGL is a software rasteriser"},
        {"--fullscreen", "", "start in full screen (F11 switches while playing)"},
        {"--windowed", "", "start in a window (the default)"},
        {"--help", "", "show this help and end"},
        {"--version", "", "show the version and end"},
    };
    return options;
}

std::string usageLine() {
    std::string line = "usage: lumora";
    for (const OptionHelp& o : optionHelp()) {
        line += " [";
        line += o.name;
        // A switch has "" here, never null, because the first character is read: --seed gives "
        // [--seed N]", --headless gives " [--headless]".
        if (*o.argument) line += std::string(" ") + o.argument;
        line += "]";
    }
    return line;
}

void printHelp(std::ostream& out) {
    out << "Lumora " LUMORA_VERSION
           ": a learning game for young children (Arabic letters, numerals 0 to 10)\n\n"
           "usage: lumora [OPTION]...\n\n"
           "Options:\n";
    for (const OptionHelp& o : optionHelp()) {
        std::string left = std::string("  ") + o.name;
        if (*o.argument) left += std::string(" ") + o.argument;
        // Descriptions start at column 26: "  --seed N" is 10 characters and gets 16 spaces. "
        // --renderer gl|software|auto" is already 29, so it gets one space to keep the two apart.
        if (left.size() < 26)
            left.resize(26, ' ');
        else
            left += ' ';
        out << left << o.text << '\n';
    }
    // This list is kept by hand and has to follow the command table in parseScript. The paths
    // below it are the defaults: main prints the help before parsing, so --settings and --prefs do
    // not change them.
    out << "\nScript commands, one a line (# starts a comment):\n"
           "  wait S, frames N, timescale X, tap X Y, tap-object NAME, press X Y, move X Y,\n"
           "  release, press-object NAME, move-object NAME, key back|left|right, dump, prefs\n"
           "  (screen pixels, origin at the bottom left)\n\n"
           "Files:\n"
           "  settings  "
        << engine::Settings::defaultPath()
        << "\n"
           "  progress  "
        << engine::userDataFolder(false) << "/prefs.sqlite3\n";
    const auto choice = engine::AssetResolver::resolve();
    out << "  assets    "
        << (choice.taken ? choice.taken->dir.string() : std::string("(none found)"))
        << "\n            (the first of $LUMORA_ASSETS, the installed data folder, assets/\n"
           "            beside the program and the build folder that holds the assets)\n";
}

void printVersion(std::ostream& out) {
    out << "lumora " LUMORA_VERSION "\n";
}

}  // namespace app
