#include "engine/prefs/preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/recorder.h"
#include "tests/support/scene_driver.h"

using engine::Log;
using engine::Preferences;
using engine::Recorder;
using testing_support::TempDir;

TEST(Preferences, ValuesSurviveAReopenAndWrongTypeReadsAsAbsent) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    {
        auto p = Preferences::open(file, log);
        p->setInt("BestScoreLumoraJigsaw1", 70);
        p->setString("Shape-huruf1-Path-1-2", "1,0.5,0,1");
        p->setInt("GDPR", 123);
        p->deleteKey("GDPR");
    }  // no save(): every set is already committed
    auto p = Preferences::open(file, log);
    EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 70);
    EXPECT_EQ(p->getString("Shape-huruf1-Path-1-2"), "1,0.5,0,1");
    EXPECT_FALSE(p->hasKey("GDPR"));
    EXPECT_EQ(p->findString("BestScoreLumoraJigsaw1"), std::nullopt);
    EXPECT_EQ(p->getInt("Shape-huruf1-Path-1-2", -1), -1);
    EXPECT_EQ(p->getInt("absent", 4), 4);
    p->setString("BestScoreLumoraJigsaw1", "now text");
    EXPECT_EQ(p->findInt("BestScoreLumoraJigsaw1"), std::nullopt);
    p->deleteAll();
    EXPECT_TRUE(p->all().empty());
    EXPECT_TRUE(rec.ofType("log").empty());
}

TEST(Preferences, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    std::ofstream(file) << "this is not a database, just some text that a crash left behind";
    auto p = Preferences::open(file, log);
    p->setInt("Lumora Initialized", 123);
    EXPECT_EQ(p->getInt("Lumora Initialized"), 123);
    ASSERT_EQ(rec.ofType("log").size(), 1u);
    EXPECT_NE(rec.ofType("log")[0].str("text").find("not a readable store"), std::string::npos);
    int asides = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find("unreadable") != std::string::npos) ++asides;
    EXPECT_EQ(asides, 1);
}

TEST(Preferences, TwoProcessesWritingOneFileKeepEveryValue) {
    TempDir dir;
    const std::string file = dir.file("prefs.sqlite3");
    Recorder rec;
    Log log(rec);
    Preferences::open(file, log);  // create it before the writers race
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const bool isChild = child == 0;
    {
        Recorder r;
        Log l(r);
        auto p = Preferences::open(file, l);
        for (int i = 0; i < 200; ++i)
            p->setInt((isChild ? "child-" : "parent-") + std::to_string(i), i);
        p->save();
    }
    if (isChild) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    auto p = Preferences::open(file, log);
    EXPECT_EQ(p->all().size(), 400u);
    EXPECT_EQ(p->getInt("child-199"), 199);
    EXPECT_EQ(p->getInt("parent-199"), 199);
}

// The browser build copies the file to persistent storage whenever it was written: the
// listener hears every write that reached the file, and nothing else.
TEST(Preferences, TheWriteListenerHearsEveryWriteThatReachedTheFile) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    auto p = Preferences::open(dir.file("prefs.sqlite3"), log);
    int writes = 0;
    p->setWriteListener([&] { ++writes; });
    p->getInt("GDPR");
    p->all();
    EXPECT_EQ(writes, 0) << "reads are not writes";
    p->setInt("GDPR", 123);
    p->setString("Shape-huruf1-Stars", "3");
    p->deleteKey("GDPR");
    p->deleteAll();
    p->save();
    EXPECT_EQ(writes, 5);

    // The in-memory store (headless runs) tells of its writes the same way.
    auto memory = Preferences::openInMemory(log);
    int memoryWrites = 0;
    memory->setWriteListener([&] { ++memoryWrites; });
    memory->setInt("a", 1);
    EXPECT_EQ(memoryWrites, 1);
}
