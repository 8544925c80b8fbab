// What a new user meets first: every tool but the screener (whose dialogue
// has its own tests) prints its full help on standard output for -h and for
// --help and ends with status 0; a mistake on the command line is one line on
// standard error that names it, status 1, and nothing on standard output.

#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::runShell;
using testsupport::shellQuote;

struct Tool {
    const char* name;
    std::string path;
};

const std::vector<Tool> tools = {
    {"rdsamp", RDSAMP_PATH}, {"beatfile", BEATFILE_PATH}, {"ecgsynth", ECGSYNTH_PATH},
    {"stlog", STLOG_PATH},   {"stscore", STSCORE_PATH},
};

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(HelpAndArguments, EveryToolPrintsItsFullHelpOnStandardOutput) {
    testsupport::TempDir dir;
    for (const Tool& tool : tools) {
        std::string first;
        for (const char* asked : {"-h", "--help"}) {
            SCOPED_TRACE(std::string(tool.name) + " " + asked);
            const auto run = runShell(shellQuote(tool.path) + " " + asked, dir.path());
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            // The full help: how to call it, the options with -h itself, the
            // exit statuses; not only a usage line.
            std::string lower = run.out;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_EQ(lower.compare(0, 7 + std::string(tool.name).size(),
                                    "usage: " + std::string(tool.name)),
                      0)
                << run.out;
            EXPECT_NE(run.out.find("-h, --help"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("Exit status: 0"), std::string::npos) << run.out;
            EXPECT_GE(lineCount(run.out), 8u);
            if (first.empty())
                first = run.out;
            else
                EXPECT_EQ(run.out, first);  // -h and --help say the same
        }
    }
}

TEST(HelpAndArguments, AMistakeIsOneLineThatNamesItAndStatusOne) {
    testsupport::TempDir dir;
    struct Case {
        const char* tool;
        std::string path;
        std::string arguments;
        std::string named;  // the part of the message that names the mistake
    };
    const Case cases[] = {
        {"rdsamp", RDSAMP_PATH, "-r 100 --bogus", "--bogus"},
        {"rdsamp", RDSAMP_PATH, "", "no record given"},
        {"rdsamp", RDSAMP_PATH, "-r 100 -f 1:x", "\"1:x\""},
        {"beatfile", BEATFILE_PATH, "-r 100 -a atr --bogus", "\"--bogus\""},
        {"beatfile", BEATFILE_PATH, "-r 100", "no annotator given"},
        {"beatfile", BEATFILE_PATH, "-r 100 -a atr -f 10:00 -t 5:00",
         "the stretch -f 10:00 -t 5:00 is empty"},
        {"ecgsynth", ECGSYNTH_PATH, "--bogus out", "\"--bogus\""},
        {"ecgsynth", ECGSYNTH_PATH, "--hr fast out", "\"fast\""},
        {"stlog", STLOG_PATH, "-r 100 -q 100.qrs -u 0.1 -o 0.1 --hr 0 --bogus", "--bogus"},
        {"stlog", STLOG_PATH, "-r 100 -q 100.qrs -u 0.1 -o 0.1", "no heart rate given (--hr BPM)"},
        {"stlog", STLOG_PATH, "-r 100 -q 100.qrs -u 0.1 -o 0.1 --hr 0 -f 10:00 -t 5:00",
         "the stretch -f 10:00 -t 5:00 is empty"},
        {"stscore", STSCORE_PATH, "-r 100 -a atr tst --bogus", "--bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
        const auto run = runShell(shellQuote(c.path) + " " + c.arguments, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        EXPECT_EQ(run.err.compare(0, std::string(c.tool).size() + 2, std::string(c.tool) + ": "), 0)
            << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

// One grammar in every tool: the same mistake gives the same words and the
// same ending, and --name=VALUE reads as --name VALUE.
TEST(HelpAndArguments, EveryToolNamesAMistakeInTheSameWords) {
    testsupport::TempDir dir;
    struct Case {
        const char* tool;
        std::string path;
        std::string arguments;
        std::string err;  // after "TOOL: ", before the ending
    };
    const std::string bogus = "unknown option \"--bogus\"";
    const Case cases[] = {
        {"rdsamp", RDSAMP_PATH, "-r 100 --bogus", bogus},
        {"beatfile", BEATFILE_PATH, "-r 100 -a atr --bogus", bogus},
        {"ecgsynth", ECGSYNTH_PATH, "--bogus out", bogus},
        {"stlog", STLOG_PATH, "-r 100 --bogus=1", bogus},
        {"stscore", STSCORE_PATH, "-r 100 -a atr tst --bogus", bogus},
        {"rdsamp", RDSAMP_PATH, "-r", "-r needs a value"},
        {"beatfile", BEATFILE_PATH, "-a atr -r", "-r needs a value"},
        {"ecgsynth", ECGSYNTH_PATH, "out --record=", "--record needs a value"},
        {"stlog", STLOG_PATH, "-q 100.qrs -r ''", "-r needs a value"},
        {"stscore", STSCORE_PATH, "-a atr --test", "--test needs a value"},
        {"rdsamp", RDSAMP_PATH, "-r 100 -r 101", "-r given twice"},
        {"beatfile", BEATFILE_PATH, "-r 100 -r 101", "-r given twice"},
        {"ecgsynth", ECGSYNTH_PATH, "--seed 1 --seed=2 out", "--seed given twice"},
        {"stlog", STLOG_PATH, "-r 100 -r 101", "-r given twice"},
        {"stscore", STSCORE_PATH, "-r 100 -r 101", "-r given twice"},
        {"rdsamp", RDSAMP_PATH, "-r 100 extra", "unexpected argument \"extra\""},
        {"beatfile", BEATFILE_PATH, "-r 100 extra", "unexpected argument \"extra\""},
        {"stlog", STLOG_PATH, "-r 100 extra", "unexpected argument \"extra\""},
        {"stscore", STSCORE_PATH, "-r 100 -a atr tst extra", "unexpected argument \"extra\""},
        {"rdsamp", RDSAMP_PATH, "", "no record given (-r RECORD)"},
        {"beatfile", BEATFILE_PATH, "-a atr", "no record given (-r RECORD)"},
        {"stlog", STLOG_PATH, "-q 100.qrs", "no record given (-r RECORD)"},
        {"stscore", STSCORE_PATH, "-a atr tst", "no record given (-r RECORD)"},
        {"ecgsynth", ECGSYNTH_PATH, "--hr=fast out",
         "--hr needs a number from 30 to 150, not \"fast\""},
        {"ecgsynth", ECGSYNTH_PATH, "--hr fast out",
         "--hr needs a number from 30 to 150, not \"fast\""},
        {"stlog", STLOG_PATH, "-r 100 -q 100.qrs --hr=x", "--hr: \"x\" is not a number"},
        {"stlog", STLOG_PATH, "-r 100 -q 100.qrs --hr x", "--hr: \"x\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
        const auto run = runShell(shellQuote(c.path) + " " + c.arguments, dir.path());
        const std::string tool = c.tool;
        EXPECT_EQ(run, (testsupport::ShellResult{
                           1, "", tool + ": " + c.err + " (" + tool + " -h shows the options)\n"}));
    }
}

// A time too large for any sample is one mistake whichever way it is
// written: as a sample number the command line shows it, in seconds only
// the record's frequency does, and both are a usage error, status 1 (the
// seconds once gave 2). A start that is a sample but lies past the end is
// the record's matter, status 2, in both forms alike.
TEST(HelpAndArguments, ATimeBeyondEverySampleIsAUsageErrorInEitherForm) {
    testsupport::TempDir dir;
    ASSERT_EQ(runShell(shellQuote(ECGSYNTH_PATH) + " --profile ambulatory --minutes 1 .",
                       dir.path())
                  .status,
              0);
    struct Case {
        const char* tool;
        std::string command;  // the tool and its arguments, the time to come
        const char* usageNote;
    };
    const Case tools[] = {
        {"rdsamp", shellQuote(RDSAMP_PATH) + " -r 100 -f ", " (rdsamp -h shows the options)"},
        {"rdsamp", shellQuote(RDSAMP_PATH) + " -r 100 -t ", " (rdsamp -h shows the options)"},
        {"rdsamp", shellQuote(RDSAMP_PATH) + " -r 100 -l ", " (rdsamp -h shows the options)"},
        {"beatfile", shellQuote(BEATFILE_PATH) + " -r 100 -a atr -f ",
         " (beatfile -h shows the options)"},
        {"beatfile", shellQuote(BEATFILE_PATH) + " -r 100 -a atr -o out.qrs -t ",
         " (beatfile -h shows the options)"},
        {"stscore", shellQuote(STSCORE_PATH) + " -r 100 -a ste --test ste -f ",
         " (stscore -h shows the options)"},
        {"stscore", shellQuote(STSCORE_PATH) + " -r 100 -a ste ste -f 0 -t ",
         " (stscore -h shows the options)"},
    };
    const struct {
        const char* time;
        std::string err;  // after "TOOL: "
    } times[] = {
        {"s99999999999999999999", "time \"s99999999999999999999\" is out of range"},
        {"99999999999999999999", "time \"99999999999999999999\" is out of range"},
        {"99999999999999999999:00", "time \"99999999999999999999:00\" is out of range"},
    };
    for (const Case& c : tools) {
        for (const auto& t : times) {
            SCOPED_TRACE(c.command + t.time);
            const auto run = runShell(c.command + t.time, dir.path());
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, std::string(c.tool) + ": " + t.err + c.usageNote + "\n");
        }
    }
    for (const char* start : {"s9999999999999", "9999999999999"}) {
        SCOPED_TRACE(start);
        const auto run = runShell(shellQuote(RDSAMP_PATH) + " -r 100 -f " + start, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("is past the end of the record (15000 samples)"), std::string::npos)
            << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.qrs"));
}

}  // namespace
