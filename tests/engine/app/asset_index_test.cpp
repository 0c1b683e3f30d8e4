// The picture index is trusted only where it matches the files; anywhere else the pictures are
// sized from their own heads, with the same sizes, and the game still starts.

#include "engine/app/asset_index.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/scene_driver.h"

namespace {

namespace fs = std::filesystem;

// Gives 40 bytes: the 8-byte PNG signature, the header chunk's length of 13, its name, the width
// and height, then 16 zero bytes. It has no pixel data and so is no drawable picture, but the size
// can be read from it.
std::string pngHead(unsigned w, unsigned h) {
    // The length 16 has to be given: the text holds zero bytes, and built without it the string
    // would end after the 8-byte signature.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG numbers go highest byte first: 512 is 0x00000200 and is written as 00 00 02 00.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    return s + std::string(16, '\0');
}

// An asset folder with a picture in each folder, and (when asked) the index the build writes.
class Pictures {
  public:
    Pictures() {
        fs::create_directories(dir_.path() / "sprites");
        fs::create_directories(dir_.path() / "art");
        write("sprites/card.png", pngHead(512, 256));
        write("art/sun.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="64"/>)");
    }
    const fs::path& root() const { return dir_.path(); }
    // Replaces the file's whole content. The stream is a temporary, so the bytes are flushed and
    // the file closed before the next statement sets its time or reads it. The folder must already
    // exist, as a stream makes none.
    void write(const std::string& rel, const std::string& bytes) {
        std::ofstream(dir_.path() / rel, std::ios::binary) << bytes;
    }
    // The index as the build writes it, made an hour after the pictures.
    void index() {
        std::vector<std::string> problems;
        write(engine::AssetIndex::kFile,
              engine::AssetIndex::make(root(), {"sprites", "art"}, true, problems));
        // A fatal assertion in a helper leaves only the helper: the test records the failure but
        // goes on. The list of problems must be empty, so a folder with an unreadable picture
        // cannot use this method.
        ASSERT_TRUE(problems.empty());
        ageAll(std::chrono::hours(1));
    }
    // Throws when the file is not there, so a file has to be written before its time is set.
    void setTime(const std::string& rel, fs::file_time_type t) {
        fs::last_write_time(dir_.path() / rel, t);
    }
    // Every picture an hour older than the index.
    void ageAll(std::chrono::hours by) {
        // The clock is read once, which makes the gap exactly the given one. Setting both sides by
        // hand keeps the tests independent of how fast the files were written and how finely the
        // disk keeps times.
        const auto now = fs::file_time_type::clock::now();
        setTime(engine::AssetIndex::kFile, now);
        for (const char* p : {"sprites/card.png", "art/sun.svg"}) setTime(p, now - by);
    }
    // The index's text with one replacement.
    void editIndex(const std::string& from, const std::string& to) {
        // Changes just the first match, so the text searched for has to single out one entry: the
        // height 256.0 is the card's, as the sun's is 64.
        std::ifstream in(dir_.path() / engine::AssetIndex::kFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find(from);
        // Text that is not found fails here; otherwise the index would stay as it was and a test
        // could pass without its change.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        write(engine::AssetIndex::kFile, text);
        ageAll(std::chrono::hours(1));
    }

    engine::AssetIndex::Listing list() const {
        return engine::AssetIndex::list(root(), {"sprites", "art"});
    }

  private:
    testing_support::TempDir dir_;
};

// Keyed by name, which is the file's name without folder or extension ("sprites/card.png" is
// "card"). A map makes the comparison independent of the order of the listing; of two pictures
// with one name the later would remain.
std::map<std::string, engine::Vec2> sizes(const engine::AssetIndex::Listing& l) {
    std::map<std::string, engine::Vec2> out;
    for (const auto& p : l.pictures) out[p.name] = p.size;
    return out;
}

// The sizes in the pictures' own heads, as the Pictures constructor writes them. A listing equal
// to this used no wrong size from an index.
const std::map<std::string, engine::Vec2> kOwnSizes{{"card", {512, 256}}, {"sun", {96, 64}}};

// Counts notes of one kind that contain the text. A part of the line is enough, so tests need not
// spell out the temporary folder's path.
int notesWith(const engine::AssetIndex::Listing& l, const std::string& text, bool warning) {
    int n = 0;
    for (const auto& note : l.notes)
        if (note.warning == warning && note.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(PictureIndexFile, AnIndexThatMatchesTheFilesIsTrustedWithoutReadingThem) {
    Pictures p;
    p.index();
    // The index says otherwise than the card's head: its word is taken, so the head is not read.
    p.editIndex("\"height\": 256.0", "\"height\": 300.0");
    const auto l = p.list();
    EXPECT_EQ(l.fromIndex, 2u);
    EXPECT_EQ(l.fromFiles, 0u);
    EXPECT_TRUE(l.notes.empty());
    // 300 can only have come from the edited index, since the card's own head still says 256.
    EXPECT_EQ(sizes(l).at("card"), (engine::Vec2{512, 300}));
    EXPECT_EQ(sizes(l).at("sun"), (engine::Vec2{96, 64}));
}

TEST(PictureIndexFile, AStaleOrUnlistedPictureIsSizedFromItsFileWithOneLine) {
    struct Case {
        const char* what;
        std::function<void(Pictures&)> change;
    };
    // The three ways an entry stops covering its file: length, time and name. Each touches the
    // card alone, so the sun still comes from the index and the counts below are one and one.
    const std::vector<Case> cases{
        {"a picture of another length",
         [](Pictures& p) {
             // Four more bytes make the file 44 long where the index says 40. Its time is then put
             // back before the index's, which leaves the length as the one difference.
             p.write("sprites/card.png", pngHead(512, 256) + "more");
             p.ageAll(std::chrono::hours(1));
         }},
        {"a picture changed after the index was written",
         [](Pictures& p) {
             // The bytes stay the same here; just the time, five seconds past the index's, gives
             // the change away.
             p.setTime("sprites/card.png",
                       fs::last_write_time(p.root() / "index.json") + std::chrono::seconds(5));
         }},
        {"a picture the index does not list",
         [](Pictures& p) { p.editIndex("sprites/card.png", "sprites/other.png"); }},
    };
    for (const Case& c : cases) {
        Pictures p;
        p.index();
        p.editIndex("\"height\": 256.0", "\"height\": 300.0");  // wrong, if it were used
        // The change comes last because index() and editIndex() both set the times anew and would
        // undo the case with the newer picture.
        c.change(p);
        const auto l = p.list();
        EXPECT_EQ(sizes(l), kOwnSizes) << c.what;
        EXPECT_EQ(l.fromIndex, 1u) << c.what;
        EXPECT_EQ(l.fromFiles, 1u) << c.what;
        ASSERT_EQ(l.notes.size(), 1u) << c.what;
        // The note is no warning: a picture changed since the build is ordinary while working on
        // the art. It names the file, so one can see which.
        EXPECT_EQ(notesWith(l, "1 picture is not in it or changed since (sprites/card.png)", false),
                  1)
            << c.what;
    }
}

TEST(PictureIndexFile, WithoutAnIndexEveryPictureIsSizedFromItsFileWithOneLine) {
    Pictures p;
    const auto l = p.list();
    EXPECT_EQ(sizes(l), kOwnSizes);
    EXPECT_EQ(l.fromFiles, 2u);
    ASSERT_EQ(l.notes.size(), 1u);
    EXPECT_EQ(notesWith(l, "does not exist; every picture's size is read from its own file", false),
              1)
        << "a folder without an index is slower, not faulty";
}

TEST(PictureIndexFile, ABrokenIndexWarnsAndEveryPictureIsSizedFromItsFile) {
    // Each text spoils the index as a whole, so no entry of it may be used.
    const std::vector<std::pair<const char*, const char*>> whole{
        {"not JSON", "{\"format\": 1, \"pictures\": ["},
        {"a list", "[1, 2]"},
        {"no pictures", R"({"format": 1})"},
        {"pictures not a list", R"({"format": 1, "pictures": {}})"},
        {"another format", R"({"format": 2, "pictures": []})"},
        {"times not true or false", R"({"format": 1, "times": "yes", "pictures": []})"},
        {"empty", ""},
    };
    for (const auto& [what, text] : whole) {
        Pictures p;
        p.write("index.json", text);
        // The index is made newer than the pictures, so its age cannot be why it is refused.
        p.ageAll(std::chrono::hours(1));
        const auto l = p.list();
        EXPECT_EQ(sizes(l), kOwnSizes) << what;
        EXPECT_EQ(l.fromIndex, 0u) << what;
        EXPECT_EQ(notesWith(l, "is malformed or of another format", true), 1) << what;
        // One note in all: the refusal is not followed by a second line about pictures that are
        // not listed.
        EXPECT_EQ(l.notes.size(), 1u) << what;
    }

    Pictures folder;  // a folder, not a file, where the index should be
    fs::create_directories(folder.root() / "index.json");
    const auto l = folder.list();
    EXPECT_EQ(sizes(l), kOwnSizes);
    EXPECT_EQ(notesWith(l, "is a folder, not a file", true), 1);
}

TEST(PictureIndexFile, ABrokenEntryWarnsNamingItsFieldAndItsPictureIsSizedFromItsFile) {
    // First the field the warning must name, then the single entry put into the index. A missing
    // field is reported like one of the wrong type or out of range.
    const std::vector<std::pair<std::string, std::string>> entries{
        {"pictures[0]", "\"x\""},
        {"pictures[0].file", R"({"file": 7, "bytes": 24, "width": 1, "height": 1})"},
        {"pictures[0].bytes", R"({"file": "sprites/card.png", "bytes": -1, "width": 1,
                                  "height": 1})"},
        {"pictures[0].width", R"({"file": "sprites/card.png", "bytes": 32, "width": 0,
                                  "height": 1})"},
        {"pictures[0].height", R"({"file": "sprites/card.png", "bytes": 32, "width": 5})"},
        {"pictures[0].height", R"({"file": "sprites/card.png", "bytes": 32, "width": 5,
                                   "height": "tall"})"},
    };
    for (const auto& [field, entry] : entries) {
        Pictures p;
        p.write("index.json", R"({"format": 1, "pictures": [)" + entry + "]}");
        p.ageAll(std::chrono::hours(1));
        const auto l = p.list();
        EXPECT_EQ(sizes(l), kOwnSizes) << entry;
        // The text around the field pins it exactly: ": pictures[0] is not" does not match a line
        // about "pictures[0].file".
        EXPECT_EQ(notesWith(l, ": " + field + " is not", true), 1) << entry;
        // Both pictures are uncovered: the card because its entry, if it names the card at all,
        // was refused, and the sun because no entry lists it.
        EXPECT_EQ(notesWith(l, "2 pictures are not in it or changed since", false), 1) << entry;
    }
}

TEST(PictureIndexFile, APictureWithoutASizeIsLeftOutWhetherOrNotTheIndexListsIt) {
    Pictures p;
    p.write("art/blank.svg", "<svg/>");
    std::vector<std::string> problems;
    // Calls make() directly, because index() would fail on the problem expected here.
    const std::string text = engine::AssetIndex::make(p.root(), {"sprites", "art"}, true, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("blank.svg has no size this game can read"), std::string::npos);
    EXPECT_EQ(text.find("blank"), std::string::npos);
    p.write("index.json", text);
    p.ageAll(std::chrono::hours(1));
    const auto l = p.list();
    EXPECT_EQ(sizes(l), kOwnSizes);
    // The index leaves the picture out, yet list() finds it in the folder, tries its file and
    // warns by itself.
    EXPECT_EQ(notesWith(l, "blank.svg has no size this game can read; it is left out", true), 1);
}
