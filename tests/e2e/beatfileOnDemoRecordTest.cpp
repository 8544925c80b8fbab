// beatfile on the demo record: from the demo's 100.atr and signals it must
// give back the demo's own 100.qrs byte for byte, since one writer and one
// isoline rule serve both.

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BeatfileOnDemoRecord, GivesBackTheDemoBeatFile) {
    testsupport::TempDir work;
    const testsupport::ShellResult made = testsupport::runShell(
        testsupport::shellQuote(ECGSYNTH_PATH) + " --minutes 2 --seed 7 record", work.path());
    ASSERT_EQ(made.status, 0) << made.err;

    const testsupport::ShellResult listed =
        testsupport::runShell("WFDB=record " + testsupport::shellQuote(BEATFILE_PATH) +
                                  " -r 100 -a atr -o 100.qrs",
                              work.path());
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::string demo = testsupport::readFile(work / "record" / "100.qrs");
    EXPECT_FALSE(demo.empty());
    EXPECT_EQ(testsupport::readFile(work / "100.qrs"), demo);
}

}  // namespace
