#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

// What the game asks for by name: the clip ids and sprite names its screens use.
namespace asset_names {

inline const std::vector<std::string> kLetters = {
    "ALIF", "BA'", "TA",   "TSA",  "JIM",  "HA",   "KHA'", "DAL",  "DZAL",     "RA'",
    "ZAI",  "SIN", "SYIN", "SHAD", "DHAD", "THA'", "ZHA",  "'AIN", "GHAIN",    "FA'",
    "QAF",  "KAF", "LAM",  "MIM",  "NUN",  "WAWU", "HA'",  "YA'",  "LAM ALIF", "HAMZAH"};

inline const std::vector<std::string> kNumerals = {"SIFR",      "WAHID",  "ETHNAAN", "THALAATHA",
                                                   "ARBA'A",    "KHAMSA", "SITTA",   "SAB'AA",
                                                   "THAMANIYA", "TIS'AA", "A'ASHARA"};

// Voice prompts, Indonesian; the English ones carry the suffix "2".
inline const std::vector<std::string> kPrompts = {"menu",        "pilih permainan", "pilih huruf",
                                                  "pilih angka", "puzzle huruf",    "puzzle angka",
                                                  "manakah"};

inline const std::vector<std::string> kPraiseId = {"pujian1", "pujian2", "pujian3", "pujian4"};
inline const std::vector<std::string> kPraiseEn = {"pujianE1", "pujianE2", "pujianE3", "pujianE4"};

// Effects and music from our own synthesiser.
inline const std::vector<std::string> kEffects = {"button",  "salah",   "terpasang", "bintang",
                                                  "komplit", "correct", "completed", "locked",
                                                  "bubble",  "music0",  "music1"};

}  // namespace asset_names

// Runs a command and returns what it printed on standard output.
inline std::string runCommand(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int rc = pclose(p);
    if (status) *status = rc;
    return out;
}

// Single-quotes a string for the shell.
inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}
