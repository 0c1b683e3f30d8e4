#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scene_driver.h"

namespace {

struct LumoraRun {
    int status = -1;
    std::string out, err;
};

// Runs the program; the environment defaults to the window-less video driver and silent
// audio, whatever the machine has.
LumoraRun run(const std::string& args,
              const std::string& env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy") {
    testing_support::TempDir dir;
    const std::string errFile = dir.file("err.txt");
    const std::string cmd =
        "env " + env + " " + std::string(LUMORA_EXE) + " " + args + " 2>" + errFile;
    LumoraRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream e;
    e << std::ifstream(errFile).rdbuf();
    r.err = e.str();
    return r;
}

// Width and height from a PNG's header, or {0, 0} when the file is no PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return {0, 0};
    if (h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int i) {
        return (unsigned{h[i]} << 24) | (unsigned{h[i + 1]} << 16) | (unsigned{h[i + 2]} << 8) |
               unsigned{h[i + 3]};
    };
    return {be(16), be(20)};
}

TEST(Screenshot, RunsTheScriptThenWritesTheLastFrameAtTheGivenSize) {
    testing_support::TempDir dir;
    const std::string shot = dir.file("shot.png"), script = dir.file("s.txt");
    std::ofstream(script) << "frames 3\ndump\n";
    LumoraRun r =
        run("--screenshot " + shot + " --scene RenderTest --size 640x360 --script " + script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pngSize(shot), std::make_pair(640u, 360u));
    // The same JSON lines as a headless run.
    EXPECT_NE(r.out.find("{\"t\":0.0,\"type\":\"scene\",\"name\":\"RenderTest\"}"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"type\":\"tree\""), std::string::npos);
    EXPECT_NE(r.out.find("Canvas/LetterCard"), std::string::npos);
}

TEST(Screenshot, AScreenshotNeedsTheRendererAndAWritablePlace) {
    testing_support::TempDir dir;
    LumoraRun headless = run("--headless --screenshot " + dir.file("x.png"));
    EXPECT_EQ(headless.status, 2);
    EXPECT_NE(headless.err.find("--headless"), std::string::npos) << headless.err;

    LumoraRun nowhere =
        run("--screenshot " + dir.file("no/such/folder/x.png") + " --scene RenderTest");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("cannot write"), std::string::npos) << nowhere.err;

    std::ofstream(dir.file("bad.txt")) << "frames 1\nfly\n";
    LumoraRun bad = run("--screenshot " + dir.file("y.png") + " --script " + dir.file("bad.txt"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("line 2"), std::string::npos) << bad.err;
}

TEST(Screenshot, TheLogSaysWhichRendererDrawsAndWhyByOptionSettingOrMachine) {
    testing_support::TempDir dir;
    const std::string shot = dir.file("shot.png"), settings = dir.file("settings.json");
    std::ofstream(settings) << R"({"renderer": "software"})";
    struct Case {
        std::string args, env, line;
    };
    // Mesa's OpenGL leaves allocations behind at exit, which a leak checker would count.
    const std::string offscreen =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";
    const Case cases[] = {
        // The window-less driver has no OpenGL: automatic draws in software.
        {"", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "Renderer: software, because "},
        {"--renderer gl", offscreen,
         "Renderer: opengl, because the accelerated renderer was asked for"},
        {"--renderer software", offscreen,
         "Renderer: software, because the software renderer was asked for"},
        {"--settings " + settings, offscreen,
         "Renderer: software, because the software renderer was asked for"},
        // The command line goes before the setting.
        {"--settings " + settings + " --renderer gl", offscreen, "Renderer: opengl, because"},
    };
    for (const Case& c : cases) {
        LumoraRun r =
            run("--screenshot " + shot + " --scene RenderTest --size 320x180 " + c.args, c.env);
        ASSERT_EQ(r.status, 0) << c.args << r.err;
        EXPECT_NE(r.out.find("\"text\":\"" + c.line), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Desktop, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
    // No display of any kind: SDL would only find its invisible drivers.
    LumoraRun r = run("--scene Logo",
                      "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"type\":\"scene\""), std::string::npos) << r.out;
}

// A script played in a window keeps the wall clock, so that it can be watched and timed; the
// same script headless, or for a screenshot, runs as fast as it can.
TEST(Desktop, AScriptInAWindowKeepsRealTimeAndHeadlessRunsStayFast) {
    testing_support::TempDir dir;
    const std::string script = dir.file("wait.txt");
    auto timed = [&](const std::string& args, double seconds) {
        std::ofstream(script) << "wait " << seconds << "\n";
        const auto start = std::chrono::steady_clock::now();
        LumoraRun r = run(args + " --scene Menu --script " + script);
        EXPECT_EQ(r.status, 0) << r.err;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    EXPECT_GE(timed("", 1.5), 1.5) << "the window";
    EXPECT_LT(timed("--headless", 20), 10.0) << "headless: 1200 frames, not 20 s";
    EXPECT_LT(timed("--screenshot " + dir.file("x.png"), 20), 12.0) << "a screenshot";
}

}  // namespace
