// ecgsynth run as a user runs it: the files it leaves, what rdsamp reads from
// them, byte-identical output for the same options, and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ecgsynth/ambulatory/ambulatoryRecord.h"
#include "ecgsynth/tests/wholeDemoRecord.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

namespace ecgsynth {
namespace {

namespace fs = std::filesystem;
using testsupport::shellQuote;

// Runs the built program through a shell and checks its exit status, its two output streams and
// the files it leaves. Each test works in its own temporary folder, against which relative names
// such as out are resolved, so no test depends on another. Where exact contents matter, the
// expected bytes or samples come from calling the synthesis in this process with options that must
// match the command line, or from a second run of the program.
const std::string ecgsynthCommand = shellQuote(ECGSYNTH_PATH);
// Kept in sorted order, because the folder listing is sorted before it is compared with this list.
const std::vector<std::string> recordFiles = {"100.atr", "100.dat", "100.hea", "100.qrs",
                                              "100.truth.csv"};

TEST(EcgsynthProgram, WritesTheRecordAndSaysWhatItPlanted) {
    testsupport::TempDir work;
    const auto run =
        testsupport::runShell(ecgsynthCommand + " --minutes 1 --episodes 2-3:0.2 out", work.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // One minute at 360 samples per second gives 60 * 360 = 21600 samples.
    EXPECT_EQ(run.out,
              "record 100 written to out: 21600 samples (1 min), 73 beats\n"
              "planted ST deviations: beats 2-3 +0.2 mV\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work / "out")) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no specified order, so without this sort the
    // comparison could fail on some file systems.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, recordFiles);
}

// The ambulatory profile's files replace the demo profile's in the same
// folder: no beat file or truth of the older record is left to mislead.
TEST(EcgsynthProgram, AmbulatoryProfileWritesItsFilesInPlaceOfAnOlderRecord) {
    testsupport::TempDir work;
    ASSERT_EQ(testsupport::runShell(ecgsynthCommand + " --minutes 1 out", work.path()).status, 0);
    const auto run =
        testsupport::runShell(ecgsynthCommand + " --profile ambulatory --minutes 1 --seed 3 out",
                              work.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("record 100 written to out: 15000 samples (1 min), ", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find("\nplanted ST episodes: 0, marked in 100.ste\n"), std::string::npos)
        << run.out;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work / "out")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"100.atr", "100.dat", "100.hea", "100.ste",
                                               "100.stn", "100.truth.csv"}));
    EXPECT_EQ(testsupport::readFile(work / "out" / "100.hea").rfind("100 2 250 15000\n", 0), 0u);
    // The same bytes as this build's own writer makes: when the program is
    // another platform's build, the same bytes on both platforms.
    SynthOptions options;
    options.profile = Profile::ambulatory;
    options.lengthSamples = 15000;
    options.seed = 3;
    options.noiseMv = ambulatory::defaultNoiseMv;
    options.wanderMv = ambulatory::defaultWanderMv;
    ASSERT_TRUE(ambulatory::writeRecord((work / "here").string(), options));
    for (const char* name :
         {"100.atr", "100.dat", "100.hea", "100.ste", "100.stn", "100.truth.csv"}) {
        EXPECT_EQ(testsupport::readFile(work / "out" / name),
                  testsupport::readFile(work / "here" / name))
            << name;
    }
}

TEST(EcgsynthProgram, SameOptionsGiveTheSameBytesAndTheSeedChangesThem) {
    testsupport::TempDir work;
    const std::string options = " --samples 7200 --hr 110 --noise 0.01 ";
    ASSERT_EQ(testsupport::runShell(ecgsynthCommand + options + "--seed 42 a", work.path()).status,
              0);
    // The seed is joined with an equals sign here and separated by a space in the first run, so
    // equal files also show that both spellings are read alike.
    ASSERT_EQ(testsupport::runShell(ecgsynthCommand + options + "--seed=42 b", work.path()).status,
              0);
    ASSERT_EQ(testsupport::runShell(ecgsynthCommand + options + "--seed 43 c", work.path()).status,
              0);
    for (const std::string& name : recordFiles) {
        SCOPED_TRACE(name);
        EXPECT_EQ(testsupport::readFile(work / "a" / name),
                  testsupport::readFile(work / "b" / name));
    }
    // A new seed must change both the samples and the beat file. The remaining files are not
    // required to differ.
    EXPECT_NE(testsupport::readFile(work / "a" / "100.dat"),
              testsupport::readFile(work / "c" / "100.dat"));
    EXPECT_NE(testsupport::readFile(work / "a" / "100.qrs"),
              testsupport::readFile(work / "c" / "100.qrs"));
}

// "default" is the demo profile's earlier name: scripts written with it, and
// those that name no profile, get the demo record's bytes.
TEST(EcgsynthProgram, TheDemoProfileIsOneRecordByEitherNameOrByNone) {
    testsupport::TempDir work;
    const std::string options = " --samples 7200 --seed 4 out";
    const auto plain = testsupport::runShell(ecgsynthCommand + options, work.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const char* profile : {" --profile demo", " --profile default", " --profile=default"}) {
        SCOPED_TRACE(profile);
        const fs::path folder = work / "named";
        fs::remove_all(folder);
        fs::create_directory(folder);
        EXPECT_EQ(testsupport::runShell(ecgsynthCommand + profile + options, folder), plain);
        for (const std::string& name : recordFiles) {
            EXPECT_EQ(testsupport::readFile(folder / "out" / name),
                      testsupport::readFile(work / "out" / name))
                << name;
        }
    }
}

// rdsamp's raw output, "%15lld" sample number then "\t%7d" per signal, from
// the samples that the synthesis meant to write.
TEST(EcgsynthProgram, RdsampReadsBackTheSamplesThatWereMeant) {
    testsupport::TempDir work;
    // Writing into the working folder itself lets rdsamp find the record by its bare name, 100.
    ASSERT_EQ(
        testsupport::runShell(ecgsynthCommand + " --samples 3600 --seed 5 .", work.path()).status,
        0);
    const auto read = testsupport::runShell(shellQuote(RDSAMP_PATH) + " -r 100", work.path());
    ASSERT_EQ(read.status, 0) << read.err;

    SynthOptions options;
    // Only length and seed are set, as on the command line. Every other field keeps its default,
    // so this test also fails if the program's own defaults drift from those of SynthOptions.
    options.lengthSamples = 3600;
    options.seed = 5;
    const SynthRecord meant = synthesize(options);
    std::string expected;
    for (std::size_t k = 0; k < 3600; ++k) {
        char line[64];
        // Each line holds one sample number and then both signals at that sample, right-aligned in
        // fixed widths, since the whole output is compared as text.
        std::snprintf(line, sizeof line, "%15zu\t%7d\t%7d\n", k, meant.adcSamples[0][k],
                      meant.adcSamples[1][k]);
        expected += line;
    }
    EXPECT_EQ(read.out, expected);

    // In millivolts: the first beat's R peak, sample 126, at 0.35 s.
    const auto peak =
        testsupport::runShell(shellQuote(RDSAMP_PATH) + " -p -s 0 -r 100 -f s126 -t s127",
                              work.path());
    ASSERT_EQ(peak.status, 0) << peak.err;
    char line[64];
    // Sample 126 at 360 per second is 126 / 360 = 0.35 s. Subtracting the zero level 1024 and
    // dividing by 200 units per millivolt turns a stored 1224 into 1.000. A single line is
    // expected because the end given with -t is not itself printed.
    std::snprintf(line, sizeof line, "%15.3f\t%7.3f\n", 0.35,
                  (meant.adcSamples[0][126] - 1024) / 200.0);
    EXPECT_EQ(peak.out, line);
}

TEST(EcgsynthProgram, HelpListsTheOptions) {
    testsupport::TempDir work;
    const auto run = testsupport::runShell(ecgsynthCommand + " --help", work.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: ecgsynth [options] DIR\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--seed N"), std::string::npos);
}

TEST(EcgsynthProgram, MistakesAreOneLineOnStandardErrorAndWriteNothing) {
    testsupport::TempDir work;
    testsupport::writeFile(work / "plain", "not a folder");
    const struct {
        const char* name;
        std::string arguments;
        int status;
        std::string err;
    } cases[] = {
        {"bad option", "--hr fast out", 1,
         "ecgsynth: --hr needs a number from 30 to 150, not \"fast\" (ecgsynth -h shows the "
         "options)\n"},
        {"no folder", "--seed 3", 1,
         "ecgsynth: no output folder given (ecgsynth -h shows the options)\n"},
        {"folder under a file", "plain/out", 2,
         "ecgsynth: cannot make folder plain/out: Not a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = testsupport::runShell(ecgsynthCommand + " " + c.arguments, work.path());
        EXPECT_EQ(run, (testsupport::ShellResult{c.status, "", c.err}));
    }
    EXPECT_FALSE(fs::exists(work / "out"));
}

// The summary says what was planted: a record too short for the episodes
// asked for holds them in part or not at all, and the summary's runs are
// the beats whose truth holds a deviation.
TEST(EcgsynthProgram, TheSummaryNamesOnlyTheBeatsThatWerePlanted) {
    const struct {
        const char* arguments;
        std::string planted;
    } cases[] = {
        {"--samples 1", "planted ST deviations: none\n"},
        {"--samples 1800", "planted ST deviations: none\n"},  // 5 s, 6 beats
        {"--samples 4000", "planted ST deviations: beats 11-13 +0.15 mV\n"},
        {"--minutes 1",
         "planted ST deviations: beats 11-20 +0.15 mV, 31-40 +0.3 mV, 51-60 -0.2 mV, 71-73 "
         "+0.5 mV\n"},
        {"--minutes 1 --episodes 2-3:0.2,80-90:-0.1", "planted ST deviations: beats 2-3 +0.2 mV\n"},
        {"--minutes 1 --episodes none", "planted ST deviations: none\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        testsupport::TempDir work;
        const auto run =
            testsupport::runShell(ecgsynthCommand + " " + c.arguments + " out", work.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::size_t secondLine = run.out.find('\n') + 1;
        EXPECT_EQ(run.out.substr(secondLine), c.planted);
        // The beats of the truth file with a deviation, as the summary writes runs.
        const std::string truth = testsupport::readFile(work / "out" / "100.truth.csv");
        std::string runs;
        std::int64_t beat = 0;
        std::int64_t runStart = 0;
        std::string runLevel;
        const auto endRun = [&] {
            if (runStart == 0) return;
            runs += (runs.empty() ? " beats " : ", ") + std::to_string(runStart) + "-" +
                    std::to_string(beat - 1) + " " + (runLevel[0] == '-' ? "" : "+") + runLevel +
                    " mV";
            runStart = 0;
        };
        for (std::size_t at = truth.find('\n') + 1; at < truth.size();
             at = truth.find('\n', at) + 1) {
            ++beat;
            const std::size_t comma = truth.find(',', at);
            const std::string level = truth.substr(comma + 1, truth.find('\n', at) - comma - 1);
            if (level != runLevel || level == "0") endRun();
            if (level != "0" && runStart == 0) runStart = beat;
            runLevel = level;
        }
        ++beat;
        endRun();
        EXPECT_EQ("planted ST deviations:" + (runs.empty() ? " none" : runs) + "\n", c.planted);
    }
}

// Output that cannot be written is a failure, not a silent success: the
// record stays (it was written whole), and the line says so.
TEST(EcgsynthProgram, AnOutputThatCannotBeWrittenIsStatusTwo) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // The Wine suite's stand-in pipes the Windows program's output through
    // a filter, so the program itself never writes to /dev/full.
    if (std::getenv("STANA_WINE")) GTEST_SKIP() << "the output goes through the Wine stand-in";
    const struct {
        const char* arguments;
        std::string err;
        bool recordWritten;
    } cases[] = {
        {"--minutes 1 out",
         "ecgsynth: cannot write the summary of record 100 (written to out) to standard output\n",
         true},
        {"--profile ambulatory --minutes 1 --record amb out",
         "ecgsynth: cannot write the summary of record amb (written to out) to standard output\n",
         true},
        {"--help", "ecgsynth: cannot write the help to standard output\n", false},
    };
    for (const char* redirection : {">/dev/full", ">&-"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.arguments) + " " + redirection);
            testsupport::TempDir work;
            const auto run =
                testsupport::runShell(ecgsynthCommand + " " + c.arguments + " " + redirection,
                                      work.path());
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, c.err);
            EXPECT_EQ(fs::exists(work / "out"), c.recordWritten);
        }
    }
}

}  // namespace
}  // namespace ecgsynth

namespace ecgsynth {
namespace {

// A real record of the record's name (MIT-BIH 100 in a folder named
// wrongly) is not lost to a synthetic one: only a record that ecgsynth wrote
// itself, as its header says, is replaced without being told.
TEST(EcgsynthProgram, ReplacesOnlyARecordItWroteUnlessTold) {
    const std::string realHeader =
        "100 2 360 650000\n100.dat 212 200 11 1024 995 -22131 0 MLII\n"
        "100.dat 212 200 11 1024 1011 20052 0 V5\n# 69 M 1085 1629 x1\n";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // in the folder before the run
        const char* options;
        int status;
        const char* err;
    } cases[] = {
        {"a real record",
         {{"100.hea", realHeader}, {"100.dat", "samples"}, {"100.atr", "beats"}},
         "",
         2,
         "ecgsynth: 100.dat, 100.atr and 100.hea in out are of a record 100 that ecgsynth did not "
         "write: left as they are (--overwrite replaces them)\n"},
        {"beats of a record without its header",
         {{"100.atr", "beats"}},
         "",
         2,
         "ecgsynth: 100.atr in out is of a record 100 that ecgsynth did not write: left as it "
         "is (--overwrite replaces it)\n"},
        {"a real record, told",
         {{"100.hea", realHeader}, {"100.dat", "samples"}},
         "--overwrite ",
         0,
         ""},
        {"another record's files", {{"101.hea", realHeader}, {"101.dat", "samples"}}, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir work;
        fs::create_directory(work / "out");
        for (const auto& [name, bytes] : c.files)
            testsupport::writeFile(work / "out" / name, bytes);
        const auto run =
            testsupport::runShell(ecgsynthCommand + " " + c.options + "--minutes 1 out",
                                  work.path());
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, c.err);
        for (const auto& [name, bytes] : c.files) {
            const bool kept = c.status != 0 || name.rfind("100", 0) != 0;
            if (kept) {
                EXPECT_EQ(testsupport::readFile(work / "out" / name), bytes) << name;
            }
        }
        if (c.status == 0) {
            EXPECT_NE(testsupport::readFile(work / "out" / "100.hea").find("# made by: ecgsynth"),
                      std::string::npos);
            // A record ecgsynth wrote is replaced by the next run without a word.
            const auto again =
                testsupport::runShell(ecgsynthCommand + " --minutes 1 --seed 2 out", work.path());
            EXPECT_EQ(again.status, 0) << again.err;
            EXPECT_EQ(again.err, "");
        }
    }
}

}  // namespace
}  // namespace ecgsynth
