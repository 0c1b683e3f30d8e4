/*
 * Locates the user's folders and reads the settings file over built-in defaults. load() starts
 * from a default Settings and lets each entry replace its field only after a check, so a bad entry
 * costs a warning and leaves the default. The default privacy address is found through
 * AssetResolver and encoded by fileUrl(); one given in the file has to pass isOpenableUrl().
 */
#include "engine/app/settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/asset_resolver.h"
#include "engine/core/recorder.h"

namespace engine {

namespace {

// An empty variable counts as unset, for xdgVar and HOME alike. With neither, the path starts at
// the current folder, as in "./.config".
std::string homeFolder(const char* xdgVar, const char* fallback) {
    if (const char* x = std::getenv(xdgVar); x && *x) return x;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback;
}

}  // namespace

std::string Settings::defaultPath() {
    return homeFolder("XDG_CONFIG_HOME", ".config") + "/lumora/settings.json";
}

std::string userDataFolder(bool create) {
    std::string dir = homeFolder("XDG_DATA_HOME", ".local/share") + "/lumora";
    std::error_code ec;
    // The error is dropped and the path returned all the same, so a caller learns of a failure
    // only when it uses the folder.
    if (create) std::filesystem::create_directories(dir, ec);
    return dir;
}

namespace {

// A file path as the path of a file:// address: every byte but unreserved ones and '/'
// percent-encoded.
std::string fileUrl(const std::filesystem::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    // unsigned char keeps c >> 4 within 0 to 15 for bytes above 127, as hex needs. A space (0x20)
    // becomes %20.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace

// This is the initializer of a Settings member, so building a default Settings looks at the disk
// through choose().
std::string Settings::defaultPrivacyPolicyUrl() {
    const std::string page = "privacy-policy.html";
    const auto places = AssetResolver::places();
    const auto choice = AssetResolver::choose(places);
    std::filesystem::path dir;
    if (choice.taken) {
        dir = choice.taken->dir;
    } else {
        // The label must match the one in AssetResolver::places(). A build without that place
        // leaves dir empty.
        for (const AssetPlace& p : places)
            if (p.what == "the installed data folder") dir = p.dir;
    }
    // The last resort is the page's name in the current folder.
    if (dir.empty()) return fileUrl(std::filesystem::absolute(page));
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(dir / page, ec);
    // absolute() does not need the page to exist; if it fails, the path is used as it was.
    return fileUrl((ec ? dir / page : abs).lexically_normal());
}

bool Settings::isOpenableUrl(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "file://"}) {
        const std::string_view s(scheme);
        if (url.size() <= s.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < s.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(url[i])) == s[i];
        if (!same) continue;
        // Bytes from 0x80 up pass; as plain char they could be negative and be refused as control
        // characters.
        for (unsigned char c : url)
            if (c <= ' ' || c == 0x7f) return false;
        return true;
    }
    return false;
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
    // An absent key is silent and a value that is not text warns; field keeps what it held in both
    // cases.
    auto take = [&](const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string())
            field = it->get<std::string>();
        else
            log.warning("Settings file " + path + ": \"" + key +
                        "\" is not a text; using the default");
    };
    // Read into a copy, so that a refused address does not reach s.
    std::string url = s.privacyPolicyUrl;
    take("privacyPolicyUrl", url);
    if (isOpenableUrl(url)) {
        s.privacyPolicyUrl = url;
    } else {
        log.warning("Settings file " + path + ": \"privacyPolicyUrl\" \"" + url +
                    "\" is not an http(s):// or file:// address; using the default " +
                    s.privacyPolicyUrl);
    }
    // The ad ids need only be text, so an empty one replaces the default.
    take("bannerAdUnitId", s.bannerAdUnitId);
    take("interstitialAdUnitId", s.interstitialAdUnitId);
    // A copy again, so a refused name leaves "auto" in s. Names are matched exactly: "GL" is
    // refused.
    std::string renderer = s.renderer;
    take("renderer", renderer);
    if (renderer == "auto" || renderer == "gl" || renderer == "software")
        s.renderer = renderer;
    else
        log.warning("Settings file " + path + ": \"renderer\" \"" + renderer +
                    "\" is not auto, gl or software; using auto");
    return s;
}

}  // namespace engine
