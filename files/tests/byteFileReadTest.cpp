// Byte ranges of a file read back in every order a reader may ask for them,
// through the buffer and around it; whole files; files that end early.
#include "files/byteFile.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// Bytes that differ from their neighbours, so that a shifted read shows.
std::string patternOf(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return bytes;
}

TEST(ByteFile, ReadsEveryRangeAsTheFileHoldsIt) {
    testsupport::TempDir dir;
    const std::size_t size = 1500000;  // several of the largest refills
    const std::string bytes = patternOf(size);
    testsupport::writeFile(dir / "f.dat", bytes);

    struct Pattern {
        const char* name;
        std::vector<std::pair<std::int64_t, std::size_t>> reads;  // offset, count
    };
    std::vector<Pattern> patterns(5);
    patterns[0].name = "forward, back to back";
    for (std::size_t at = 0; at + 100 <= size; at += 100)
        patterns[0].reads.push_back({static_cast<std::int64_t>(at), 100});
    patterns[1].name = "forward with gaps and overlaps";
    for (std::size_t at = 0; at + 108 <= size; at += 860) {
        patterns[1].reads.push_back({static_cast<std::int64_t>(at), 108});
        patterns[1].reads.push_back({static_cast<std::int64_t>(at + 50), 20});
    }
    patterns[2].name = "backward";
    for (auto at = static_cast<std::int64_t>(size) - 3000; at >= 0; at -= 7001)
        patterns[2].reads.push_back({at, 3000});
    patterns[3].name = "large reads, past the buffer";
    patterns[3].reads = {{0, size},     {1, size - 1}, {5, 400000},
                         {999, 300000}, {0, 0},        {static_cast<std::int64_t>(size), 0}};
    patterns[4].name = "leaps and the last byte";
    patterns[4].reads = {{static_cast<std::int64_t>(size) - 1, 1},
                         {0, 1},
                         {700000, 10},
                         {4095, 2},
                         {4096, 8192},
                         {static_cast<std::int64_t>(size) - 9000, 9000},
                         {200, 270000}};

    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        auto file = files::ByteFile::open((dir / "f.dat").string());
        ASSERT_TRUE(file) << file.error;
        EXPECT_EQ(file->size(), static_cast<std::int64_t>(size));
        std::vector<std::uint8_t> got;
        for (const auto& [offset, count] : pattern.reads) {
            got.assign(count, 0);
            ASSERT_TRUE(file->readAt(offset, got.data(), count)) << offset << " + " << count;
            ASSERT_TRUE(std::string(got.begin(), got.end()) ==
                        bytes.substr(static_cast<std::size_t>(offset), count))
                << "bytes " << offset << " + " << count;
        }
    }
}

TEST(ByteFile, RefusesRangesPastTheEndAndMovesWithItsBuffer) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "short.dat", patternOf(10));
    auto file = files::ByteFile::open((dir / "short.dat").string());
    ASSERT_TRUE(file) << file.error;
    std::uint8_t got[16] = {};
    const auto past = file->readAt(8, got, 3);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error, (dir / "short.dat").string() + " ends before byte 11");
    EXPECT_FALSE(file->readAt(-1, got, 1));
    ASSERT_TRUE(file->readAt(2, got, 8));
    // A moved file keeps reading where it was, from its buffer or the file.
    files::ByteFile moved = std::move(*file);
    ASSERT_TRUE(moved.readAt(0, got, 10));
    EXPECT_EQ(std::string(got, got + 10), patternOf(10));
    EXPECT_FALSE(files::ByteFile::open((dir / "missing.dat").string()));
}

TEST(ByteFile, WholeFilesAndWhatCountsAsAFile) {
    testsupport::TempDir dir;
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{200001}}) {
        SCOPED_TRACE(size);
        const std::string bytes = patternOf(size);
        const std::string path = (dir / "whole.bin").string();
        ASSERT_TRUE(files::writeWholeFile(path, bytes));
        const auto read = files::readWholeFile(path);
        ASSERT_TRUE(read) << read.error;
        EXPECT_TRUE(*read == bytes);
    }
    EXPECT_EQ(files::fileState((dir / "whole.bin").string()), files::FileState::present);
    EXPECT_EQ(files::fileState(dir.path().string()), files::FileState::missing);  // a folder
    EXPECT_EQ(files::fileState((dir / "none").string()), files::FileState::missing);
    EXPECT_FALSE(files::readWholeFile((dir / "none").string()));
    EXPECT_FALSE(files::writeWholeFile((dir / "no" / "such" / "folder").string(), "x"));
}

// The open and the check of what the path is are one step: each kind of path
// gets the message it had when the check came first, and nothing waits on a
// FIFO that no one writes.
TEST(ByteFile, WhatIsNoRegularFileIsNamedAndNotWaitedFor) {
    testsupport::TempDir dir;
    const std::string missing = (dir / "none.dat").string();
    const std::string folder = (dir / "folder.dat").string();
    fs::create_directory(folder);
    struct Case {
        std::string path;
        std::string error;
    };
    std::vector<Case> cases = {{missing, "cannot open " + missing},
                               {folder, folder + " is not a regular file"}};
#ifndef _WIN32
    const std::string fifo = (dir / "fifo.dat").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({fifo, fifo + " is not a regular file"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto whole = files::readWholeFile(c.path);
        ASSERT_FALSE(whole);
        EXPECT_EQ(whole.error, c.error);
        const auto ranges = files::ByteFile::open(c.path);
        ASSERT_FALSE(ranges);
        EXPECT_EQ(ranges.error, c.error);
    }
}

#ifdef __linux__
// A file that says it is empty and is not (the kernel's own files) is read
// to its real end.
TEST(ByteFile, AFileThatClaimsNoSizeIsReadToItsEnd) {
    const auto status = files::readWholeFile("/proc/self/status");
    ASSERT_TRUE(status) << status.error;
    EXPECT_NE(status->find("Name:"), std::string::npos);
    EXPECT_EQ(status->back(), '\n');
}
#endif

}  // namespace
