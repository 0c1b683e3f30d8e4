// The speech manifest lists every clip the game asks for, and espeak-ng reads its Arabic the
// way a teacher says it; the build turned every clip into a sound of sensible length and level.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/assets/asset_support.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json readJson(const fs::path& p) {
    std::ifstream f(p);
    if (!f) return json();
    return json::parse(f, nullptr, false);
}

json manifest() {
    return readJson(fs::path(LUMORA_SOURCE_DIR) / "assets" / "speech.json");
}

std::map<std::string, json> clipsById() {
    std::map<std::string, json> byId;
    json m = manifest();
    if (!m.contains("clips")) return byId;
    for (const json& c : m["clips"]) byId[c.value("id", "")] = c;
    return byId;
}

#ifdef LUMORA_ESPEAK_NG
// The phonemes espeak-ng makes of a manifest text, spoken with the manifest's voice.
std::string phonemes(const json& clip) {
    fs::path tmp = fs::temp_directory_path() / ("lumora_phonemes_" + std::to_string(::getpid()));
    {
        std::ofstream f(tmp, std::ios::binary);
        f << clip.value("text", "");
    }
    std::string out =
        runCommand(std::string(LUMORA_ESPEAK_NG) + " -q -x -v " +
                   shellQuote(clip.value("voice", "")) + " -f " + shellQuote(tmp.string()));
    fs::remove(tmp);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    return out;
}
#endif

// UTF-8 to code points (the manifest is trusted to be valid UTF-8; bad bytes become U+FFFD).
std::u32string codePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace

TEST(SpeechManifest, ListsEveryClipTheGameAsksForOnceWithItsLanguage) {
    json m = manifest();
    ASSERT_TRUE(m.is_object() && m.contains("clips")) << "assets/speech.json is unreadable";
    std::map<std::string, int> seen;
    for (const json& c : m["clips"]) {
        ++seen[c.value("id", "")];
        EXPECT_FALSE(c.value("text", "").empty()) << c.dump();
    }
    for (const auto& [id, n] : seen)
        EXPECT_EQ(n, 1) << "\"" << id << "\" is listed " << n << " times";

    auto byId = clipsById();
    auto expectVoice = [&](const std::string& id, const std::string& voice) {
        auto it = byId.find(id);
        ASSERT_NE(it, byId.end()) << "no clip \"" << id << "\" in speech.json";
        EXPECT_EQ(it->second.value("voice", ""), voice) << id;
    };
    for (const auto& id : asset_names::kLetters) expectVoice(id, "ar");
    for (const auto& id : asset_names::kNumerals) expectVoice(id, "ar");
    for (const auto& id : asset_names::kPrompts) {
        expectVoice(id, "id");
        expectVoice(id + "2", "en-gb");
    }
    for (const auto& id : asset_names::kPraiseId) expectVoice(id, "id");
    for (const auto& id : asset_names::kPraiseEn) expectVoice(id, "en-gb");
    // Every voice used has its speed and pitch.
    for (const auto& [id, c] : byId) {
        EXPECT_TRUE(m["voices"].contains(c.value("voice", ""))) << id;
    }
}

TEST(SpeechManifest, ArabicTextsKeepTheMarkOrderEspeakNeeds) {
    // A shadda must come before its vowel mark (the canonical Unicode order puts it after,
    // and espeak-ng then drops the vowel), and a final taa marbuta is written as a silent haa.
    const char32_t kShadda = 0x0651, kTaaMarbuta = 0x0629;
    for (const auto& [id, c] : clipsById()) {
        if (c.value("voice", "") != "ar") continue;
        std::u32string t = codePoints(c.value("text", ""));
        EXPECT_EQ(t.find(kTaaMarbuta), std::u32string::npos) << id;
        EXPECT_EQ(t.find(U'\uFFFD'), std::u32string::npos) << id;
        for (size_t i = 1; i < t.size(); ++i) {
            if (t[i] == kShadda) {
                EXPECT_FALSE(t[i - 1] >= 0x064B && t[i - 1] <= 0x0650)
                    << id << ": a vowel mark stands before the shadda";
            }
        }
        // Fully vowelled: there is at least one mark for every two letters.
        size_t letters = 0, marks = 0;
        for (char32_t ch : t) {
            if (ch >= 0x0621 && ch <= 0x064A) ++letters;
            if (ch >= 0x064B && ch <= 0x0652) ++marks;
        }
        EXPECT_GE(2 * marks, letters) << id << " looks unvowelled";
    }
}

#ifdef LUMORA_ESPEAK_NG
TEST(SpeechManifest, EspeakReadsTheArabicNamesAsTeachersSayThem) {
    auto byId = clipsById();
    // Exact phonemes of espeak-ng's Arabic voice for a few names with traps in them.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ALIF", "?'alif"},           // not ?allaf, as the unvowelled word comes out
        {"BA'", "b'a:?"},             // long vowel, closing hamzah
        {"HA", "H'a:?"},              // the throat haa ...
        {"HA'", "h'a:?"},             // ... and the soft one differ
        {"'AIN", "A'ain"},            // the 'ain sound
        {"LAM ALIF", "la:m ?'alif"},  // two words
        {"HAMZAH", "h'amzah"},        // the pausal -ah
        {"SITTA", "sit:'ah"},         // the shadda doubles the t
        {"THALAATHA", "T'ala:T,ah"},  // long middle vowel, pausal end
        {"ARBA'A", "?'aRbaA,ah"},     // the 'ain inside the word
    };
    for (const auto& [id, want] : expected) {
        auto it = byId.find(id);
        ASSERT_NE(it, byId.end()) << id;
        EXPECT_EQ(phonemes(it->second), want) << id;
    }
    // Every Arabic clip says something, and no two names sound alike.
    std::map<std::string, std::string> bySound;
    for (const auto& [id, c] : byId) {
        if (c.value("voice", "") != "ar") continue;
        std::string p = phonemes(c);
        EXPECT_GE(p.size(), 3u) << id;
        auto [it, fresh] = bySound.emplace(p, id);
        EXPECT_TRUE(fresh) << id << " and " << it->second << " both sound as " << p;
    }
}
#endif

#ifdef LUMORA_SOX
namespace {

fs::path soundFile(const std::string& id) {
    return fs::path(LUMORA_ASSET_DIR) / "sounds" / (id + ".ogg");
}

// Decodes a sound to 16-bit mono samples with sox.
std::vector<int16_t> decode(const fs::path& p) {
    std::string raw = runCommand(std::string(LUMORA_SOX) + " " + shellQuote(p.string()) +
                                 " -t s16 -r 44100 -c 1 - 2>/dev/null");
    std::vector<int16_t> s(raw.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) |
                                    (static_cast<uint8_t>(raw[2 * i + 1]) << 8));
    }
    return s;
}

double peakDb(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
    return 20.0 * std::log10(std::max(peak, 1) / 32768.0);
}

std::vector<std::string> everyClip() {
    std::vector<std::string> ids;
    for (const auto& [id, c] : clipsById()) ids.push_back(id);
    ids.insert(ids.end(), asset_names::kEffects.begin(), asset_names::kEffects.end());
    return ids;
}

}  // namespace

TEST(GeneratedSounds, EveryClipExistsIsIndexedAndPeaksNearMinusSixDecibels) {
    json index = readJson(fs::path(LUMORA_ASSET_DIR) / "sounds" / "index.json");
    ASSERT_TRUE(index.contains("clips")) << "sounds/index.json is missing or unreadable";
    std::map<std::string, double> seconds;
    for (const json& c : index["clips"]) {
        seconds[c.value("id", "")] = c.value("seconds", 0.0);
        EXPECT_EQ(c.value("file", ""), c.value("id", "") + ".ogg");
    }
    for (const std::string& id : everyClip()) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(fs::exists(soundFile(id))) << soundFile(id);
        ASSERT_TRUE(seconds.count(id)) << "not in index.json";
        std::vector<int16_t> s = decode(soundFile(id));
        double length = static_cast<double>(s.size()) / 44100.0;
        EXPECT_NEAR(length, seconds[id], 0.05);
        EXPECT_GT(length, 0.08);
        double db = peakDb(s);
        EXPECT_GT(db, -9.0);
        EXPECT_LT(db, -4.5);
    }
    // A spoken name is short and trimmed; a prompt is a sentence, not a minute of silence.
    for (const std::string& id : asset_names::kLetters) {
        EXPECT_GT(seconds[id], 0.25) << id;
        EXPECT_LT(seconds[id], 2.0) << id;
    }
    for (const std::string& id : asset_names::kPrompts) EXPECT_LT(seconds[id], 8.0) << id;
}

TEST(GeneratedSounds, MusicTracksLastHalfAMinuteAndLoopWithoutAClick) {
    for (const char* id : {"music0", "music1"}) {
        SCOPED_TRACE(id);
        std::vector<int16_t> s = decode(soundFile(id));
        ASSERT_GT(s.size(), 30u * 44100u);
        // The seam: the end runs into the start with no jump larger than the music's own
        // steps, and both ends are close to silence.
        int seamJump = std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front()));
        int typicalStep = 0;
        for (size_t i = 1; i < s.size(); i += 97) {
            typicalStep = std::max(typicalStep, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_LT(seamJump, std::max(64, typicalStep / 8));
        EXPECT_LT(std::abs(static_cast<int>(s.front())), 200);
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 200);
    }
}
#endif
