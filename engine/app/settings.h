#pragma once

#include <string>

namespace engine {

class Log;

// Settings of the app that are not tuning values: read from settings.json in the user's
// config folder (or --settings); any missing or malformed entry keeps its default.
struct Settings {
    // The game's own page in its asset folder, as a file:// address.
    std::string privacyPolicyUrl = defaultPrivacyPolicyUrl();
    std::string bannerAdUnitId = "lumora-house-banner";
    std::string interstitialAdUnitId = "lumora-house-interstitial";
    // Which renderer draws: "auto" (OpenGL unless it is a software rasteriser), "gl" or
    // "software". The command line's --renderer goes first.
    std::string renderer = "auto";

    // A missing file gives the defaults, silently unless the file was asked for by name
    // (`named`); a malformed one warns, naming the file. A privacy-policy address that is empty
    // or not http(s):// or file:// is refused with a warning and the default kept.
    static Settings load(const std::string& path, Log& log, bool named = false);
    // file:// address of privacy-policy.html in the asset folder the asset resolver takes
    // (else in the installed data folder).
    static std::string defaultPrivacyPolicyUrl();
    // Whether `url` is an address the game may open: http://, https:// or file:// with
    // something after it, and no spaces or control characters.
    static bool isOpenableUrl(const std::string& url);
    // $XDG_CONFIG_HOME/lumora/settings.json, or ~/.config/lumora/settings.json.
    static std::string defaultPath();
};

// $XDG_DATA_HOME/lumora, or ~/.local/share/lumora (created when missing, if `create`).
std::string userDataFolder(bool create = true);

}  // namespace engine
