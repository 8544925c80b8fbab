// Two runs on one record: the lock that keeps them apart, and what two runs
// started together into one folder leave there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ecgsynth/recordLock.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

namespace ecgsynth {
namespace {

namespace fs = std::filesystem;
using testsupport::shellQuote;

const std::string ecgsynthCommand = shellQuote(ECGSYNTH_PATH);

// Every entry of the folder, hidden ones too, with its bytes.
std::map<std::string, std::string> folderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] =
            entry.is_directory() ? "<folder>" : testsupport::readFile(entry.path());
    }
    return files;
}

TEST(RecordLock, KeepsASecondHolderOutUntilTheFirstLetsGoAndLeavesNoFile) {
    testsupport::TempDir folder;
    {
        const RecordLock first(folder.path(), "100");
        ASSERT_EQ(first.outcome(), LockOutcome::acquired);
        EXPECT_EQ(first.path(), folder / ".100.lock");
        const RecordLock second(folder.path(), "100");
        EXPECT_EQ(second.outcome(), LockOutcome::heldElsewhere);
        const RecordLock otherRecord(folder.path(), "101");
        EXPECT_EQ(otherRecord.outcome(), LockOutcome::acquired);
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
    const RecordLock again(folder.path(), "100");
    EXPECT_EQ(again.outcome(), LockOutcome::acquired);
}

// A run killed outright leaves its lock file: the next run takes it over.
TEST(RecordLock, TakesOverTheFileOfARunThatDied) {
    testsupport::TempDir folder;
    testsupport::writeFile(folder / ".100.lock", "");
    {
        const RecordLock lock(folder.path(), "100");
        EXPECT_EQ(lock.outcome(), LockOutcome::acquired);
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(EcgsynthLock, ARunOnARecordBeingWrittenFailsWithOneLineAndLeavesItAlone) {
    // The lock below is this test's flock, which the Windows build does not
    // see; the runs started together below check its own lock.
    if (std::getenv("STANA_WINE")) GTEST_SKIP() << "the program is the Windows build";
    testsupport::TempDir work;
    ASSERT_EQ(testsupport::runShell(ecgsynthCommand + " --minutes 1 out", work.path()).status, 0);
    const auto before = folderFiles(work / "out");
    {
        const RecordLock held(work / "out", "100");
        ASSERT_EQ(held.outcome(), LockOutcome::acquired);
        const auto run =
            testsupport::runShell(ecgsynthCommand + " --minutes 1 --seed 2 out", work.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "ecgsynth: another ecgsynth is writing record 100 into out now (it holds "
                  "out/.100.lock); one record takes one run at a time\n");
        auto during = folderFiles(work / "out");
        EXPECT_EQ(during.erase(".100.lock"), 1u);
        EXPECT_EQ(during, before);
        // Another record in the same folder is not held up.
        const auto other =
            testsupport::runShell(ecgsynthCommand + " --minutes 1 --record 101 out", work.path());
        EXPECT_EQ(other.status, 0) << other.err;
    }
    const auto after =
        testsupport::runShell(ecgsynthCommand + " --minutes 1 --seed 2 out", work.path());
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_FALSE(fs::exists(work / "out" / ".100.lock"));
}

// Runs started together: the folder always holds one run's record whole
// and nothing else, the run whose record it is succeeded, and a run that
// did not get the record failed with the lock's one line.
TEST(EcgsynthLock, TwoRunsStartedTogetherLeaveOneRunsRecordWhole) {
    testsupport::TempDir work;
    const std::string options = " --minutes 3 --seed ";
    const std::map<std::string, std::string> seeds = {{"a", "11"}, {"b", "12"}};
    std::map<std::string, std::map<std::string, std::string>> wholeRecord;
    for (const auto& [run, seed] : seeds) {
        ASSERT_EQ(
            testsupport::runShell(ecgsynthCommand + options + seed + " " + run, work.path()).status,
            0);
        wholeRecord[run] = folderFiles(work / run);
    }
    const std::string summary = "record 100 written to shared: 64800 samples (3 min), ";
    std::string both;
    for (const auto& [run, seed] : seeds) {
        both += "{ " + ecgsynthCommand + options + seed + " shared >" + run + ".out 2>" + run +
                ".err; echo $? >" + run + ".status; } & ";
    }
    both += "wait";
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(testsupport::runShell(both, work.path()).status, 0);
        const auto left = folderFiles(work / "shared");
        std::string owner;
        for (const auto& [run, files] : wholeRecord) {
            if (left == files) owner = run;
        }
        ASSERT_NE(owner, "") << "the folder holds no one run's record whole";
        for (const auto& [run, seed] : seeds) {
            SCOPED_TRACE("run " + run);
            const std::string status = testsupport::readFile(work / (run + ".status"));
            const std::string out = testsupport::readFile(work / (run + ".out"));
            const std::string err = testsupport::readFile(work / (run + ".err"));
            if (run == owner || status == "0\n") {
                EXPECT_EQ(status, "0\n") << err;
                EXPECT_EQ(out.rfind(summary, 0), 0u) << out;
                EXPECT_EQ(err, "");
            } else {
                EXPECT_EQ(status, "2\n");
                EXPECT_EQ(out, "");
                EXPECT_NE(err.find("one record takes one run at a time\n"), std::string::npos)
                    << err;
            }
        }
    }
}

}  // namespace
}  // namespace ecgsynth
