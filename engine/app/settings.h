#pragma once

#include <string>

namespace engine {

class Log;

// Settings of the app that are not tuning values: read from settings.json in the user's
// config folder (or --settings); any missing or malformed entry keeps its default.
struct Settings {
    std::string privacyPolicyUrl = "https://lumora.example.org/privacy-policy";
    std::string bannerAdUnitId = "lumora-house-banner";
    std::string interstitialAdUnitId = "lumora-house-interstitial";

    // A missing file gives the defaults, silently unless the file was asked for by name
    // (`named`); a malformed one warns, naming the file.
    static Settings load(const std::string& path, Log& log, bool named = false);
    // $XDG_CONFIG_HOME/lumora/settings.json, or ~/.config/lumora/settings.json.
    static std::string defaultPath();
};

// $XDG_DATA_HOME/lumora, or ~/.local/share/lumora (created when missing).
std::string userDataFolder();

}  // namespace engine
