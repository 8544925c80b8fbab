// No scratch file outlives its run: a signal that ends the process removes
// them and ends it as the signal would, and those of a process killed outright
// are removed by the next run that writes the same file.
#include "files/byteFile.h"
#include "files/fileReplacement.h"
#include "files/scratchFiles.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::namesIn;

class EndingSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignalTest, RemovesTheScratchFilesAndEndsTheProcessByIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "old.csv", "the old log\n");
    const int signalNumber = GetParam();
    EXPECT_EXIT(
        {
            files::FileReplacement replacing((dir / "old.csv").string());
            files::FileReplacement fresh((dir / "new.svg").string());
            replacing.write("half a log");
            fresh.reserve(1 << 20);  // space placed up front goes with it
            std::raise(signalNumber);
        },
        ::testing::KilledBySignal(signalNumber), "");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"old.csv"});
    EXPECT_EQ(testsupport::readFile(dir / "old.csv"), "the old log\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// A process that ran and is gone: its id names no process now (until the
// system gives it out again, which it does not do at once).
pid_t aFinishedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST(StaleScratchFiles, ThoseOfAFinishedProcessGoThoseOfALiveOneStay) {
    testsupport::TempDir dir;
    const std::string dead = std::to_string(aFinishedProcess());
    const std::string live = std::to_string(getppid());
    for (const std::string& name : {"out.csv.tmp" + dead + "-17", "out.csv.tmp" + live + "-18",
                                    std::string("out.csv.tmp123456"), "out.csv.tmp" + dead + "-x",
                                    "other.csv.tmp" + dead + "-19"})
        testsupport::writeFile(dir / name, "left behind");
    ASSERT_TRUE(files::writeWholeFile((dir / "out.csv").string(), "the new log\n"));
    EXPECT_EQ(namesIn(dir.path()),
              (std::set<std::string>{"out.csv", "out.csv.tmp" + live + "-18",
                                     std::string("out.csv.tmp123456"), "out.csv.tmp" + dead + "-x",
                                     "other.csv.tmp" + dead + "-19"}));
    EXPECT_EQ(testsupport::readFile(dir / "out.csv"), "the new log\n");
}

TEST(StaleScratchFiles, TheNameHoldsTheProcess) {
    EXPECT_EQ(files::scratchFiles::scratchName("a/out.csv", 42),
              "a/out.csv.tmp" + std::to_string(getpid()) + "-42");
}

}  // namespace
