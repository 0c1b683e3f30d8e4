/*
 * Puts real files, folders, a pipe and a device before DataFile and checks the fault, the wording
 * of the problem and the bytes that come back. The limit is in bytes and inclusive: a file exactly
 * that large is read, a larger one is TooLarge. Checking a path without reading it must give the
 * same fault as reading it. The last test covers how sizes are worded, as they appear in the
 * message for a file that is too large.
 */
#include "engine/core/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/scene_driver.h"

using engine::DataFile;
using Fault = engine::DataFile::Fault;

TEST(DataFile, OnlyARegularFileWithinItsLimitIsRead) {
    testing_support::TempDir dir;
    // Each unnamed stream closes at the end of its statement, so the bytes are written out before
    // the path is used again.
    std::ofstream(dir.file("small.json")) << "{\"a\": 1}";
    std::ofstream(dir.file("empty.json"));
    std::filesystem::resize_file(dir.file("empty.json"), 0);
    std::ofstream(dir.file("big.json")) << "x";
    std::filesystem::resize_file(dir.file("big.json"), 10 * DataFile::MiB);  // sparse: quick
    // Nothing opens this pipe for writing, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.json"));

    struct Case {
        std::string path;
        Fault fault;
        const char* problem;
    } cases[] = {
        {dir.file("small.json"), Fault::None, ""},
        {dir.file("empty.json"), Fault::None, ""},
        {dir.file("big.json"), Fault::TooLarge, "is larger than 64 KiB (10 MiB)"},
        {dir.file("fifo"), Fault::NotAFile, "is a pipe, not a file"},
        {dir.file("folder.json"), Fault::NotAFile, "is a folder, not a file"},
        {"/", Fault::NotAFile, "is a folder, not a file"},
        {"/dev/zero", Fault::NotAFile, "is a device, not a file"},
        {dir.file("absent.json"), Fault::Missing, "does not exist"},
        {dir.file("small.json/inside"), Fault::Missing, "does not exist"},
        {"", Fault::Missing, "has no name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto start = std::chrono::steady_clock::now();
        const DataFile::Result r = DataFile::read(c.path, 64 * DataFile::KiB);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
            << "nothing waits on a pipe or reads a device";
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(DataFile::check(c.path, 64 * DataFile::KiB).fault, c.fault);
    }
    EXPECT_EQ(DataFile::read(dir.file("small.json"), 64).bytes, "{\"a\": 1}");
    // The text is 8 bytes long, so a limit of 7 is one too few.
    EXPECT_EQ(DataFile::read(dir.file("small.json"), 7).fault, Fault::TooLarge)
        << "the limit is in bytes, checked before reading";
    EXPECT_EQ(DataFile::read(dir.file("small.json"), 64, 3).bytes, "{\"a") << "only the head";
    // Growing the file left its x at the front, so the first byte is still known.
    EXPECT_EQ(DataFile::read(dir.file("big.json"), 16 * DataFile::MiB, 1).bytes, "x");
}

// What is read is often kept (a picture's drawing, for as long as the picture is shown): the
// text read holds the file's bytes and no room beyond them.
TEST(DataFile, AFileReadWholeHoldsNoRoomBeyondItsBytes) {
    testing_support::TempDir dir;
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{5000}, std::size_t{64 * 1024}, std::size_t{200 * 1024}}) {
        SCOPED_TRACE(size);
        const std::string path = dir.file("f" + std::to_string(size) + ".svg");
        std::ofstream(path) << std::string(size, 'x');
        const DataFile::Result r = DataFile::read(path, DataFile::MiB);
        ASSERT_TRUE(r);
        EXPECT_EQ(r.bytes, std::string(size, 'x'));
        // For 200 KiB this allows 230464 bytes, so a buffer grown by doubling to 262144 would
        // fail. The extra 64 leaves a one-byte string room for the buffer inside the string
        // object.
        EXPECT_LE(r.bytes.capacity(), size + size / 8 + 64);
        EXPECT_EQ(DataFile::read(path, size).bytes.size(), size) << "a file as large as its limit";
    }
}

TEST(DataFile, SizesReadAsPeopleSayThem) {
    EXPECT_EQ(DataFile::sizeText(1), "1 byte");
    EXPECT_EQ(DataFile::sizeText(700), "700 bytes");
    EXPECT_EQ(DataFile::sizeText(256 * 1024), "256 KiB");
    // 1.5 KiB reads as 2, since KiB are given in whole numbers.
    EXPECT_EQ(DataFile::sizeText(1536), "2 KiB");
    EXPECT_EQ(DataFile::sizeText(4 * 1024 * 1024), "4 MiB");
    // 300 KiB is 0.29 MiB, so the one decimal is cut to .2 and not rounded to .3; a whole number
    // of MiB shows no decimal.
    EXPECT_EQ(DataFile::sizeText(37 * 1024 * 1024 + 300 * 1024), "37.2 MiB");
}
