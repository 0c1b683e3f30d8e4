/*
 * Runs the built program with its help, version and unknown options, checks the text and exit
 * status, then looks for the same options in the manual page. One option table drives the help,
 * usage and manual checks, so an entry added to it must appear in all three places. The program is
 * started through a shell, with its error stream merged into the text that is compared.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Output {
    int status = -1;
    std::string out;
};

// The arguments reach the shell unquoted, so they must be plain words. The status stays -1 if the
// pipe cannot be opened or the shell does not exit normally.
Output runHelp(const std::string& args) {
    Output o;
    FILE* p = popen((std::string(LUMORA_EXE) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return o;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) o.out.append(buf.data(), n);
    const int raw = pclose(p);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

// Every option the program takes, each with the argument it wants.
const std::array<const char*, 13> kOptions = {"--headless",
                                              "--scene NAME",
                                              "--seed N",
                                              "--prefs FILE",
                                              "--settings FILE",
                                              "--size WxH",
                                              "--script FILE|-",
                                              "--screenshot FILE.png",
                                              "--renderer gl|software|auto",
                                              "--fullscreen",
                                              "--windowed",
                                              "--help",
                                              "--version"};

}  // namespace

TEST(Help, HelpNamesEveryOptionOnALineOfItsOwnAndWhereTheFilesAre) {
    const Output o = runHelp("--help");
    EXPECT_EQ(o.status, 0);
    // The option must open an indented line and have a space after it: for "--seed N" the text
    // sought is a newline, two spaces and "--seed N ". A mention inside another description does
    // not count.
    for (const char* option : kOptions)
        EXPECT_NE(o.out.find("\n  " + std::string(option) + " "), std::string::npos)
            << option << " in\n"
            << o.out;
    EXPECT_NE(o.out.find("settings.json"), std::string::npos);
    EXPECT_NE(o.out.find("prefs.sqlite3"), std::string::npos);
    // It runs nothing: no game events.
    EXPECT_EQ(o.out.find("\"type\""), std::string::npos);
    // Anywhere on the line, and in its short form.
    EXPECT_EQ(runHelp("--headless --help").out, o.out);
    EXPECT_EQ(runHelp("-h").status, 0);
}

TEST(Help, VersionPrintsTheNameAndVersion) {
    const Output o = runHelp("--version");
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.starts_with("lumora ")) << o.out;
    // The first newline must be the last character, so a second line or a missing line end fails.
    EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << "one line";
    EXPECT_NE(o.out.find_first_of("0123456789"), std::string::npos);
}

TEST(Help, ABadOptionPrintsTheUsageWithEveryOption) {
    const Output o = runHelp("--frobnicate");
    EXPECT_EQ(o.status, 2);
    for (const char* option : kOptions) {
        // "--size WxH" is cut to "--size"; "--help" has no space, so find gives npos and substr
        // keeps it whole.
        const std::string name = std::string(option).substr(0, std::string(option).find(' '));
        EXPECT_NE(o.out.find("[" + name), std::string::npos) << name << " in\n" << o.out;
    }
    EXPECT_NE(o.out.find("--help"), std::string::npos);
}

TEST(Help, TheManualPageDescribesEveryOption) {
    std::stringstream page;
    page << std::ifstream(std::string(LUMORA_SOURCE_DIR) + "/data/lumora.6").rdbuf();
    // An unreadable file leaves the page empty, and stopping here avoids one failure for each
    // option.
    ASSERT_FALSE(page.str().empty());
    for (const char* option : kOptions) {
        std::string name = std::string(option).substr(0, std::string(option).find(' '));
        // roff writes each '-' of an option as "\-".
        std::string roff;
        for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.str().find(roff), std::string::npos) << name;
    }
}
