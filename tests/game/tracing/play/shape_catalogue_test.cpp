// The catalogue numbers each shape by its file, so a missing or unusable file moves nobody.

#include "game/tracing/play/shape_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/recorder.h"
#include "tests/support/scene_driver.h"

using lumora::ShapeCatalogue;
using testing_support::TempDir;

namespace {

// Builds the smallest usable file for these tests: a title and one point stroke in the middle of
// the 600-pixel box. The title is pasted in unescaped, so it must hold no quote or backslash.
std::string shape(const std::string& title) {
    return R"({"title": ")" + title + R"(", "strokes": [{"fill": "point", "at": [300, 300]}]})";
}

struct Read {
    std::vector<std::string> titles;  // "" for a gap
    std::vector<std::string> warnings;
};

// Flattens the optional definitions into plain strings, so that a whole catalogue with its gaps
// compares in one step. The log is drained after the read, at whatever level the entries came.
Read read(const TempDir& dir, const std::string& prefix, int first, int count) {
    engine::Recorder rec;
    engine::Log log(rec);
    Read r;
    for (const auto& d :
         ShapeCatalogue::Definitions(dir.path().string(), prefix, first, count, log))
        r.titles.push_back(d ? d->title : "");
    for (const auto& e : rec.ofType("log")) r.warnings.push_back(e.str("text"));
    return r;
}

}  // namespace

TEST(ShapeCatalogue, AShapesNumberComesFromItsFileName) {
    struct Case {
        const char* name;
        const char* prefix;
        std::optional<int> number;
    };
    // The number is the digits right after the prefix, and they must end there: "2b" gives none.
    // Zero is a real number, which is why the result is an optional.
    for (const Case c :
         {Case{"huruf_02_ba.json", "huruf_", 2}, Case{"huruf_30_hamzah.json", "huruf_", 30},
          Case{"angka_00.json", "angka_", 0}, Case{"angka_10.json", "angka_", 10},
          Case{"huruf_ba.json", "huruf_", std::nullopt},
          Case{"huruf_2b.json", "huruf_", std::nullopt},
          Case{"angka_01.json", "huruf_", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShapeCatalogue::FileNumber(c.name, c.prefix), c.number);
    }
}

TEST(ShapeCatalogue, AMissingOrUnusableFileLeavesAGapWithOneWarningAndMovesNobody) {
    TempDir dir;
    std::ofstream(dir.file("huruf_01_alif.json")) << shape("ALIF");
    // huruf_02 is missing.
    std::ofstream(dir.file("huruf_03_ta.json")) << shape("TA");
    // The JSON breaks off inside the strokes, so number 4 has a file but no definition.
    std::ofstream(dir.file("huruf_04_tsa.json")) << R"({"title": "TSA", "strokes": [)";
    std::ofstream(dir.file("huruf_05_jim.json")) << shape("JIM");
    // Written after "jim" but sorted before it, so this tells name order from the order of
    // writing.
    std::ofstream(dir.file("huruf_05_again.json")) << shape("OTHER");
    std::ofstream(dir.file("huruf_xx.json")) << shape("NONE");
    std::ofstream(dir.file("huruf_40_far.json")) << shape("FAR");

    // Numbers 1 to 6 land at indexes 0 to 5, so 40 is outside and 6 is a gap.
    const Read r = read(dir, "huruf_", 1, 6);
    EXPECT_EQ(r.titles, (std::vector<std::string>{"ALIF", "", "TA", "", "OTHER", ""}))
        << "the first file of a number in name order holds it";
    // Counts the warnings that mention a text, so a repeated warning fails just as a silent one
    // does.
    auto saying = [&](const std::string& what) {
        int n = 0;
        for (const auto& w : r.warnings) n += w.find(what) != std::string::npos;
        return n;
    };
    EXPECT_EQ(saying("huruf_02"), 1);
    EXPECT_EQ(saying("huruf_04_tsa.json"), 1) << "the unusable file's own warning only";
    EXPECT_EQ(saying("huruf_05_jim.json"), 1);
    EXPECT_EQ(saying("huruf_06"), 1) << "a missing last file is a gap too";
    EXPECT_EQ(saying("huruf_xx.json"), 1);
    EXPECT_EQ(saying("huruf_40_far.json"), 1);
    EXPECT_EQ(r.warnings.size(), 6u);
}

TEST(ShapeCatalogue, WithoutACountTheHighestNumberSetsTheSize) {
    TempDir dir;
    std::ofstream(dir.file("angka_00.json")) << shape("SIFR");
    std::ofstream(dir.file("angka_02.json")) << shape("ITHNAN");
    // A count of 0 takes the size from the files: first 0 and highest 2 give three entries.
    const Read r = read(dir, "angka_", 0, 0);
    EXPECT_EQ(r.titles, (std::vector<std::string>{"SIFR", "", "ITHNAN"}));
    EXPECT_EQ(r.warnings.size(), 1u);
}
