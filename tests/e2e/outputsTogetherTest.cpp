// A run's outputs replace their files together: when one of them cannot be
// written (the disk holds the log but not the picture, the episodes' name is
// taken by a folder), every file it would have replaced keeps its old bytes
// and nothing is left beside them.
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <ostream>

#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

namespace {

using testsupport::namesIn;
using testsupport::runShell;
using testsupport::shellQuote;

struct Failing {
    const char* name;
    const char* before;  // shell commands run first, in the same shell as stlog
    const char* svg;     // --svg's path
    const char* message;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const Failing& c, std::ostream* out) { *out << c.name; }

std::string caseName(const ::testing::TestParamInfo<Failing>& info) { return info.param.name; }

class OutputsTogetherTest : public ::testing::TestWithParam<Failing> {};

TEST_P(OutputsTogetherTest, OneThatFailsLeavesEveryOldFile) {
    testsupport::TempDir dir;
    ASSERT_EQ(
        runShell(shellQuote(ECGSYNTH_PATH) + " --minutes 1 . && mkdir pictures", dir.path()).status,
        0);
    testsupport::writeFile(dir / "a.csv", "the old log\n");
    testsupport::writeFile(dir / "pictures" / "a.svg", "the old picture\n");
    const std::set<std::string> names = namesIn(dir.path());

    const auto run = runShell(std::string(GetParam().before) + "WFDB=. " + shellQuote(STLOG_PATH) +
                                  " --method adaptive -r 100 -a atr --csv a.csv --svg " +
                                  GetParam().svg + " --episodes ep",
                              dir.path());
    EXPECT_EQ(run.status, 2);
    // Windows says a folder cannot be opened for writing in words of its own.
    std::string message = GetParam().message;
    const std::string folderReason = "Is a directory";
    if (std::getenv("STANA_WINE") && message.find(folderReason) != std::string::npos)
        message.replace(message.find(folderReason), folderReason.size(), "Permission denied");
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(testsupport::readFile(dir / "a.csv"), "the old log\n");
    EXPECT_EQ(testsupport::readFile(dir / "pictures" / "a.svg"), "the old picture\n");
    std::set<std::string> after = namesIn(dir.path());
    if (std::filesystem::is_directory(dir / "100.ep")) after.erase("100.ep");  // made by before
    EXPECT_EQ(after, names);
    EXPECT_EQ(namesIn(dir / "pictures"), std::set<std::string>{"a.svg"});
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputsTogetherTest,
    ::testing::Values(
        // 32 KiB a file: the log's 15 KB fit, the picture's 66 KB do not.
        Failing{"noRoomForThePicture", "ulimit -f 64; trap '' XFSZ; ", "pictures/a.svg",
                "stlog: cannot write pictures/a.svg\n"},
        Failing{"noFolderForThePicture", "", "missing/a.svg",
                "stlog: cannot create missing/a.svg: No such file or directory\n"},
        Failing{"theEpisodesNameIsAFolder", "mkdir 100.ep && ", "pictures/a.svg",
                "stlog: cannot create 100.ep: Is a directory\n"}),
    caseName);

// With room for all of them, all of them are replaced.
TEST(OutputsTogether, AllAreReplacedWhenAllAreWritten) {
    testsupport::TempDir dir;
    ASSERT_EQ(runShell(shellQuote(ECGSYNTH_PATH) + " --minutes 1 .", dir.path()).status, 0);
    testsupport::writeFile(dir / "a.csv", "the old log\n");
    testsupport::writeFile(dir / "a.svg", "the old picture\n");
    const auto run = runShell("WFDB=. " + shellQuote(STLOG_PATH) +
                                  " --method adaptive -r 100 -a atr --csv a.csv --svg a.svg "
                                  "--episodes ep",
                              dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testsupport::readFile(dir / "a.csv").rfind("beat,beat_sample,", 0), 0u);
    EXPECT_EQ(testsupport::readFile(dir / "a.svg").rfind("<?xml", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir / "100.ep"));
}

}  // namespace

namespace {

// After kill -9 a run's scratch files stay, named by its process; the next
// run that writes the same file removes them, and leaves a live process's.
TEST(OutputsTogether, TheNextRunRemovesTheScratchOfAKilledOne) {
    if (std::getenv("STANA_WINE"))
        GTEST_SKIP() << "the Windows programs remove only their own scratch files";
    testsupport::TempDir dir;
    const auto made = runShell(shellQuote(ECGSYNTH_PATH) +
                                   " --minutes 1 . >/dev/null && sh -c 'echo $$' >dead.pid && "
                                   "echo $$ >shell.pid && for p in dead shell; do "
                                   "echo left >a.csv.tmp$(cat $p.pid)-7; done",
                               dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string dead = "a.csv.tmp" + testsupport::readFile(dir / "dead.pid");
    const std::string shell = "a.csv.tmp" + testsupport::readFile(dir / "shell.pid");
    // The shell that wrote them is gone by now too; a live process is this test's own.
    const std::string own = "a.csv.tmp" + std::to_string(getpid()) + "-7";
    testsupport::writeFile(dir / own, "left\n");
    const auto run = runShell("WFDB=. " + shellQuote(STLOG_PATH) +
                                  " --method adaptive -r 100 -a atr --csv a.csv",
                              dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / (dead.substr(0, dead.size() - 1) + "-7")));
    EXPECT_FALSE(std::filesystem::exists(dir / (shell.substr(0, shell.size() - 1) + "-7")));
    EXPECT_TRUE(std::filesystem::exists(dir / own));
}

}  // namespace
