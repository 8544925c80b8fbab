// The demo record's beat file and the one beatfile makes from its annotations
// come from the same writer over the same samples, so they are the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

namespace {

using testsupport::shellQuote;

TEST(EcgsynthBeatfile, BeatfileRemakesTheDemoBeatFileFromItsAnnotations) {
    // Two minutes at the default settings, and two at other ones.
    for (const char* options : {"--minutes 2", "--hr 140 --seed 3 --minutes 2 --noise 0.02"}) {
        SCOPED_TRACE(options);
        testsupport::TempDir work;
        const auto made =
            testsupport::runShell(shellQuote(ECGSYNTH_PATH) + " " + options + " .", work.path());
        ASSERT_EQ(made.status, 0) << made.err;
        const auto remade =
            testsupport::runShell(shellQuote(BEATFILE_PATH) + " -r 100 -a atr", work.path());
        ASSERT_EQ(remade.status, 0) << remade.err;
        EXPECT_EQ(remade.out, testsupport::readFile(work / "100.qrs"));
    }
}

}  // namespace
