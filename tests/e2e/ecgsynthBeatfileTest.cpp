// The demo record's beat file and the one beatfile makes from its annotations
// come from the same writer over the same samples, so they are the same bytes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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

// The Holter-like record is sampled at 250 Hz: its beat file puts each beat
// at 360 a second, where stana reads it, so that stlog measuring as stana
// does logs every beat at its annotation's time, within half a tick.
TEST(EcgsynthBeatfile, BeatsOfARecordAt250HzLieOnStanasClock) {
    testsupport::TempDir work;
    const auto made =
        testsupport::runShell(shellQuote(ECGSYNTH_PATH) + " --profile ambulatory --minutes 2 .",
                              work.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const auto listed =
        testsupport::runShell("WFDB=. " + shellQuote(BEATFILE_PATH) + " -r 100 -a atr -o 100.qrs",
                              work.path());
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.err,
              "beatfile: record 100 is sampled at 250 Hz: the beats' samples are written at 360 a "
              "second, stana's clock (rounded to the nearest)\n");
    const auto logged = testsupport::runShell("WFDB=. " + shellQuote(STLOG_PATH) +
                                                  " -r 100 -q 100.qrs -u 0.1 -o 0.1 --hr 0",
                                              work.path());
    ASSERT_EQ(logged.status, 0) << logged.err;

    // The annotations' samples, from the truth file's first column (signal 0's lines).
    std::vector<double> annotated;
    {
        std::istringstream truth(testsupport::readFile(work / "100.truth.csv"));
        std::string line;
        std::getline(truth, line);
        while (std::getline(truth, line))
            if (line.find(",0,") != std::string::npos)
                annotated.push_back(std::stod(line.substr(0, line.find(','))));
    }
    std::istringstream log(logged.out);
    std::string line;
    std::getline(log, line);  // beat,beat_sample,beat_s,...
    std::size_t beat = 0;
    while (std::getline(log, line)) {
        ASSERT_LT(beat, annotated.size());
        const std::size_t comma = line.find(',', line.find(',') + 1);
        const double seconds = std::stod(line.substr(comma + 1, line.find(',', comma + 1)));
        EXPECT_NEAR(seconds, annotated[beat] / 250, 0.5 / 360) << line;
        ++beat;
    }
    EXPECT_EQ(beat, annotated.size());
}

}  // namespace
