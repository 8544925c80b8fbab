// The log written as it goes: the file appears under its name only when it
// is complete, an unfinished one leaves the older file as it was and nothing
// beside it, two written at once stay apart, and what is not a regular file
// is written directly.
#include "stlog/streamedOutput.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace stlog {
namespace {

std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(StreamedOutput, TheFileAppearsWhenItIsCompleteAndReplacesTheOlderOne) {
    testsupport::TempDir dir;
    const std::filesystem::path path = dir / "log.csv";
    testsupport::writeFile(path, "older\n");
    auto output = StreamedOutput::open(path.string());
    ASSERT_TRUE(output) << output.error;
    // More than one piece of the buffer, so that some of it is on disk already.
    std::string expected;
    for (int line = 0; line < 20000; ++line) {
        const std::string text = "line " + std::to_string(line) + "\n";
        expected += text;
        ASSERT_TRUE((*output)->write(text));
    }
    EXPECT_EQ(testsupport::readFile(path), "older\n");
    ASSERT_TRUE((*output)->finish());
    EXPECT_EQ(testsupport::readFile(path), expected);
    output->reset();
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(StreamedOutput, AnUnfinishedFileLeavesTheOlderOneAndNothingBeside) {
    testsupport::TempDir dir;
    const std::filesystem::path path = dir / "log.csv";
    testsupport::writeFile(path, "older\n");
    {
        auto output = StreamedOutput::open(path.string());
        ASSERT_TRUE(output) << output.error;
        for (int line = 0; line < 20000; ++line)
            ASSERT_TRUE((*output)->write("some line of the log\n"));
    }  // a run that failed half way
    EXPECT_EQ(testsupport::readFile(path), "older\n");
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(StreamedOutput, TwoRunsWritingOneFileAtOnceNeverMixTheirLines) {
    // Two logs of the same name in one folder, written side by side: each
    // has a fresh file of its own, so the one that finishes last is the file,
    // whole, and nothing else is left.
    testsupport::TempDir dir;
    const std::filesystem::path path = dir / "log.csv";
    auto first = StreamedOutput::open(path.string());
    auto second = StreamedOutput::open(path.string());
    ASSERT_TRUE(first) << first.error;
    ASSERT_TRUE(second) << second.error;
    std::string firstText;
    std::string secondText;
    for (int line = 0; line < 20000; ++line) {
        const std::string a = "first " + std::to_string(line) + "\n";
        const std::string b = "second run, line " + std::to_string(line) + "\n";
        firstText += a;
        secondText += b;
        ASSERT_TRUE((*first)->write(a));
        ASSERT_TRUE((*second)->write(b));
    }
    ASSERT_TRUE((*first)->finish());
    EXPECT_EQ(testsupport::readFile(path), firstText);
    ASSERT_TRUE((*second)->finish());
    EXPECT_EQ(testsupport::readFile(path), secondText);
    first->reset();
    second->reset();
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(StreamedOutput, ADeviceIsWrittenDirectlyAndAMissingFolderFails) {
    auto null = StreamedOutput::open(std::string("/dev/null"));
    ASSERT_TRUE(null) << null.error;
    EXPECT_TRUE((*null)->write("text"));
    EXPECT_TRUE((*null)->finish());
    EXPECT_TRUE(std::filesystem::exists("/dev/null"));

    testsupport::TempDir dir;
    const std::string missing = (dir / "no-such-folder" / "log.csv").string();
    const auto failed = StreamedOutput::open(missing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error, "cannot create " + missing + ": No such file or directory");
}

}  // namespace
}  // namespace stlog
