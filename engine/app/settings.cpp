#include "engine/app/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/recorder.h"

namespace engine {

namespace {

std::string homeFolder(const char* xdgVar, const char* fallback) {
    if (const char* x = std::getenv(xdgVar); x && *x) return x;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback;
}

}  // namespace

std::string Settings::defaultPath() {
    return homeFolder("XDG_CONFIG_HOME", ".config") + "/lumora/settings.json";
}

std::string userDataFolder() {
    std::string dir = homeFolder("XDG_DATA_HOME", ".local/share") + "/lumora";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

Settings Settings::load(const std::string& path, Log& log, bool named) {
    Settings s;
    std::ifstream in(path);
    if (!in) {
        if (named) log.warning("Settings file " + path + " cannot be read; using the defaults");
        return s;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log.warning("Settings file " + path + " is malformed; using the defaults");
        return s;
    }
    auto take = [&](const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string())
            field = it->get<std::string>();
        else
            log.warning("Settings file " + path + ": \"" + key +
                        "\" is not a text; using the default");
    };
    take("privacyPolicyUrl", s.privacyPolicyUrl);
    take("bannerAdUnitId", s.bannerAdUnitId);
    take("interstitialAdUnitId", s.interstitialAdUnitId);
    return s;
}

}  // namespace engine
