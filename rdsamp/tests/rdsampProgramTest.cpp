// The built rdsamp run through the shell in a temporary folder on records the
// tests write: output byte for byte, window edges, the WFDB path, errors and
// exit statuses.
#include "common/exitStatus.h"
#include "record/recordWriter.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::runShell;
using testsupport::ShellResult;

// Quoted once here, since the tests paste it into shell command lines, some of their own making
// and some built by rdsamp() below.
const std::string rdsampProgram = testsupport::shellQuote(RDSAMP_PATH);

// Runs rdsamp with WFDB unset (so the current folder is searched) unless
// wfdb says otherwise.
ShellResult rdsamp(const testsupport::TempDir& dir, const std::string& args,
                   const std::string& wfdb = "") {
    // Unsetting WFDB matters as much as setting it: a value inherited from the shell that runs the
    // tests would send the search to other folders. An empty wfdb means unset, so a case that
    // needs an empty entry in the path writes its own command.
    const std::string environment =
        wfdb.empty() ? "unset WFDB; " : "WFDB=" + testsupport::shellQuote(wfdb) + " ";
    // args goes in unquoted so that the shell splits it. That lets a case carry its own quotes, as
    // in '-q\nx', or a redirection such as >/dev/full.
    return runShell(environment + rdsampProgram + " " + args, dir.path());
}

// Baseline and ADC zero get the same value, so the physical values expected in the tests are
// simply (sample - adcZero) / gain.
record::SignalSpec signalIn(const std::string& fileName, int format, double gain, int adcZero,
                            const std::string& description) {
    record::SignalSpec signal;
    signal.fileName = fileName;
    signal.format = format;
    signal.adcGain = gain;
    signal.adcZero = adcZero;
    signal.baseline = adcZero;
    signal.adcResolution = 12;
    signal.description = description;
    return signal;
}

// samples holds one vector per signal, in the order of header.signals. The header is taken by
// value because the summaries are filled into it before it is written; the caller's own header
// stays without them.
void writeRecord(const std::filesystem::path& folder, record::RecordHeader header,
                 const std::vector<std::vector<int>>& samples) {
    record::setSampleSummaries(header, samples);
    const auto written = record::writeRecord(folder.string(), header, samples);
    // A failed ASSERT leaves only this helper, not the test that called it. The test goes on
    // without its record and fails again further down, so the first message is the one to read.
    ASSERT_TRUE(written) << written.error;
}

// A record laid out like MIT-BIH record 100 (360 Hz, two 212 signals in
// 100.dat, gain 200, ADC zero 1024), 400 samples long. Signal 0 holds 970 at
// sample 376 and counts up by one after it; signal 1 is 1024 + the sample
// number; sample 380 of signal 0 is invalid.
void writeLikeRecord100(const std::filesystem::path& folder) {
    record::RecordHeader header;
    header.recordName = "100";
    header.samplingFrequency = 360.0;
    header.signals = {signalIn("100.dat", 212, 200.0, 1024, "MLII"),
                      signalIn("100.dat", 212, 200.0, 1024, "V5")};
    std::vector<std::vector<int>> samples(2);
    // The step from 1024 down to 970 at sample 376 makes a window that is off by one visible:
    // sample 375 would print as 0.000 mV, 376 prints as -0.270. After it the value tells the
    // sample, 970 + (i - 376), so 379 holds 973 and 381 holds 975.
    for (int i = 0; i < 400; ++i) {
        samples[0].push_back(i < 376 ? 1024 : 970 + (i - 376));
        samples[1].push_back(1024 + i);
    }
    // This replaces the 974 that the loop put there. -2048 is the lowest 12-bit value, which
    // format 212 keeps for an invalid sample; rdsamp prints it as -32768 or "-".
    samples[0][380] = -2048;
    writeRecord(folder, header, samples);
}

// Two format-16 signals at 100 Hz, five frames: "I" (gain 200, zero 0) and
// "II" (gain 50, zero 10); -32768 is the invalid sample.
void writeSmallRecord(const std::filesystem::path& folder, const std::string& name = "rec") {
    // The signal file takes the record's name, so records of different names can share a folder.
    record::RecordHeader header;
    header.recordName = name;
    header.samplingFrequency = 100.0;
    header.signals = {signalIn(name + ".dat", 16, 200.0, 0, "I"),
                      signalIn(name + ".dat", 16, 50.0, 10, "II")};
    // The invalid samples lie in different frames, 3 for "I" and 4 for "II", so each of those
    // lines also shows that the other signal's value is still printed.
    writeRecord(folder, header, {{0, 100, -200, -32768, 3}, {10, 60, -40, 12345, -32768}});
}

// The window depends on rounding to the nearest sample. 1.047 s is 376.92, so the end is 377, and
// as the end is not included one line is left. Cutting the fraction off instead would give 375 to
// 376 and print the sample before the step, 0.000 mV.
TEST(RdsampProgram, AnswersTheScreenersProbeWithOneLine) {
    testsupport::TempDir dir;
    writeLikeRecord100(dir.path());
    // 0:1.044 is sample floor(375.84 + 0.5) = 376, 0:1.047 is sample 377; the
    // one line is sample 376 at 376/360 = 1.0444 s, (970 - 1024)/200 = -0.27 mV.
    const ShellResult result = rdsamp(dir, "-p -s 0 -r 100 -f 0:1.044 -t 0:1.047");
    // The comparison takes in status, output and error text together, so a stray message on
    // standard error fails the test even when the line is right.
    EXPECT_EQ(result, (testsupport::ShellResult{0, "          1.044\t -0.270\n", ""}));
}

TEST(RdsampProgram, WritesEachUnitByteForByte) {
    testsupport::TempDir dir;
    writeSmallRecord(dir.path());
    // In -p the value 246.700 is (12345 - 10) / 50 and fills its seven columns, leaving the tab
    // alone to part it from its neighbour. "-s II 0 II" shows that columns follow the order asked
    // for, that names and numbers mix, and that a signal may be printed twice. In the last case
    // the raw 10 prints as 0.000 because the baseline is taken off first.
    struct Case {
        const char* args;
        const char* out;
    };
    // By hand as in the sample line tests: time = sample/100, values
    // (sample - zero)/gain, "-" or -32768 for the invalid samples.
    const Case cases[] = {
        {"-r rec -p",
         "          0.000\t  0.000\t  0.000\n"
         "          0.010\t  0.500\t  1.000\n"
         "          0.020\t -1.000\t -1.000\n"
         "          0.030\t      -\t246.700\n"
         "          0.040\t  0.015\t      -\n"},
        {"-r rec -P -f s3",
         "          0.030\t              -\t   246.70000000\n"
         "          0.040\t     0.01500000\t              -\n"},
        {"-r rec",
         "              0\t      0\t     10\n"
         "              1\t    100\t     60\n"
         "              2\t   -200\t    -40\n"
         "              3\t -32768\t  12345\n"
         "              4\t      3\t -32768\n"},
        {"-r rec -s II 0 II -f s1 -t s3",
         "              1\t     60\t    100\t     60\n"
         "              2\t    -40\t   -200\t    -40\n"},
        {"-s 1 -r rec -p -l s1", "          0.000\t  0.000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult result = rdsamp(dir, c.args);
        EXPECT_EQ(result, (testsupport::ShellResult{0, c.out, ""}));
    }
}

// An invalid sample keeps its line, so the times run on without a gap: 379/360 is 1.053, 380/360
// is 1.056 and 381/360 is 1.058. The neighbours are (973 - 1024) / 200 = -0.255 and (975 - 1024) /
// 200 = -0.245.
TEST(RdsampProgram, MarksAn212InvalidSample) {
    testsupport::TempDir dir;
    writeLikeRecord100(dir.path());
    // Samples 379..381 of signal 0: 973, invalid, 975.
    const ShellResult physical = rdsamp(dir, "-p -s 0 -r 100 -f s379 -l s3");
    EXPECT_EQ(physical.out,
              "          1.053\t -0.255\n          1.056\t      -\n          1.058\t -0.245\n");
    // The raw output does not show the file's own marker: -2048 from format 212 comes out as
    // -32768, the same as an invalid sample of format 16.
    const ShellResult raw = rdsamp(dir, "-s 0 -r 100 -f s379 -l s3");
    EXPECT_EQ(raw.out,
              "            379\t    973\n            380\t -32768\n            381\t    975\n");
}

TEST(RdsampProgram, HandlesTheEdgesOfTheWindow) {
    testsupport::TempDir dir;
    writeSmallRecord(dir.path());  // 5 samples
    struct Case {
        const char* args;
        const char* out;
    };
    // The window ends at the earliest of -t, start plus -l, and the record's end. For "-f s1 -t s4
    // -l s1" that is the least of 4, 2 and 5, so sample 1 alone is printed. At 100 Hz, 0.05 s is
    // sample 5, the end itself: an empty window, not an error. A start of s6 is refused, as the
    // test of errors below shows.
    const Case cases[] = {
        {"-r rec -s 0 -f e", ""},         // start exactly at the end
        {"-r rec -s 0 -f s5", ""},        // the same by number
        {"-r rec -s 0 -f 0.05", ""},      // and in seconds: sample 5
        {"-r rec -s 0 -f s2 -t s2", ""},  // end at the start
        {"-r rec -s 0 -f s3 -t s1", ""},  // end before the start
        {"-r rec -s 0 -f s2 -l s0", ""},  // no samples at all
        {"-r rec -s 0 -f s3 -t 1:0:0",    // an end past the record stops there
         "              3\t -32768\n              4\t      3\n"},
        {"-r rec -s 0 -f s3 -t e", "              3\t -32768\n              4\t      3\n"},
        {"-r rec -s 0 -f s1 -t s4 -l s1", "              1\t    100\n"},  // -l ends first
        {"-r rec -s 0 -f s1 -t s2 -l s3", "              1\t    100\n"},  // -t ends first
        {"-r rec -s 0 -f 0.004 -t 0.016",
         "              0\t      0\n              1\t    100\n"},  // 0.4 and 1.6 round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult result = rdsamp(dir, c.args);
        // An empty window must be silent and successful: status 0 and no message, just as when
        // lines are printed.
        EXPECT_EQ(result, (testsupport::ShellResult{0, c.out, ""}));
    }
}

TEST(RdsampProgram, SearchesTheWfdbPath) {
    testsupport::TempDir dir;
    // Each record lies in one folder only, and "empty" holds none, so finding a record proves
    // which entry of the path was used.
    std::filesystem::create_directories(dir / "empty");
    std::filesystem::create_directories(dir / "db" / "sub");
    std::filesystem::create_directories(dir / "work");
    writeSmallRecord(dir / "db", "rec");
    writeSmallRecord(dir / "db" / "sub", "deep");
    writeSmallRecord(dir / "work", "here");
    // These paths go into WFDB as they are. Blanks and ':' part its entries, so the temporary
    // folder's own path must contain neither.
    const std::string db = (dir / "db").string();
    const std::string empty = (dir / "empty").string();
    // One expected line serves all the records here, because writeSmallRecord starts signal 0 with
    // the value 0 whatever the name.
    const std::string firstLine = "              0\t      0\n";
    struct Case {
        const char* name;
        std::string command;
        int status;
    };
    // The commands are written out in full, since many need their own WFDB or a cd first; "cd
    // work" is relative to the temporary folder. Order matters for the last case: it leaves a
    // folder called rec.hea inside "empty", so the case that expects rec not to be found there
    // stands before it.
    const Case cases[] = {
        {"one folder", "WFDB=" + db + " " + rdsampProgram + " -r rec -s 0 -t s1", 0},
        {"second folder after ':'",
         "WFDB=" + empty + ":" + db + " " + rdsampProgram + " -r rec -s 0 -t s1", 0},
        {"second folder after a blank",
         "WFDB='" + empty + " " + db + "' " + rdsampProgram + " -r rec -s 0 -t s1", 0},
        {"record name with a folder part",
         "WFDB=" + db + " " + rdsampProgram + " -r sub/deep -s 0 -t s1", 0},
        {"unset: the current folder",
         "cd work && unset WFDB && " + rdsampProgram + " -r here -s 0 -t s1", 0},
        {"empty entry: the current folder",
         "cd work && WFDB=" + empty + ": " + rdsampProgram + " -r here -s 0 -t s1", 0},
        {"'.': the current folder",
         "cd work && WFDB=" + empty + ":. " + rdsampProgram + " -r here -s 0 -t s1", 0},
        {"not in the path", "WFDB=" + empty + " " + rdsampProgram + " -r rec -s 0 -t s1", 2},
        {"current folder not searched when WFDB names others",
         "cd work && WFDB=" + empty + " " + rdsampProgram + " -r here -s 0 -t s1", 2},
        {"a folder named like the header is passed over",
         "mkdir -p " + empty + "/rec.hea && WFDB=" + empty + ":" + db + " " + rdsampProgram +
             " -r rec -s 0 -t s1",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellResult result = runShell(c.command, dir.path());
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out, c.status == 0 ? firstLine : "");
    }
    // By now "empty" holds the folder rec.hea made by the last case, so this also checks that such
    // a folder does not count as a header when no other entry has one.
    const ShellResult missing =
        runShell("WFDB=" + empty + " " + rdsampProgram + " -r rec", dir.path());
    EXPECT_EQ(missing.err, "rdsamp: cannot find rec.hea in the WFDB path (" + empty + ")\n");
    // With WFDB unset the message gives the path as ".", the current folder, rather than as
    // nothing.
    const ShellResult onlyAFolder =
        runShell("mkdir -p folder.hea && unset WFDB && " + rdsampProgram + " -r folder",
                 dir.path());
    EXPECT_EQ(onlyAFolder.status, 2);
    EXPECT_EQ(onlyAFolder.err, "rdsamp: cannot find folder.hea in the WFDB path (.)\n");
    // A header in the current folder that WFDB leaves out: the message says
    // what to add, and the value it gives finds it.
    const ShellResult leftOut =
        runShell("cd work && WFDB='" + empty + "' " + rdsampProgram + " -r here -s 0 -t s1",
                 dir.path());
    EXPECT_EQ(leftOut.status, 2);
    EXPECT_EQ(leftOut.err, "rdsamp: cannot find here.hea in the WFDB path (" + empty +
                               "); it is in the current folder, which WFDB leaves out: add . to "
                               "WFDB, WFDB=\". " +
                               empty + "\"\n");
    // The value is the one the message proposed, "." before the old path, so a change to the
    // advice should be tried out here as well.
    const ShellResult dotFirst =
        runShell("cd work && WFDB='. " + empty + "' " + rdsampProgram + " -r here -s 0 -t s1",
                 dir.path());
    EXPECT_EQ(dotFirst.status, 0) << dotFirst.err;
    EXPECT_EQ(dotFirst.out, firstLine);
}

// Mistakes on the command line end with the usage status and a pointer to -h; trouble with the
// record or its files ends with the data status and no pointer, as the options would not help
// there.
TEST(RdsampProgram, ExitsWithOneLineAndTheRightStatusOnErrors) {
    testsupport::TempDir dir;
    writeSmallRecord(dir.path());
    // Each header fails at a different stage: a gain that is no number, a signal file that does
    // not exist, an unknown format, a file shorter than its header declares, and segments
    // announced but not listed.
    testsupport::writeFile(dir / "badgain.hea", "badgain 1 360\nbadgain.dat 212 2x0\n");
    testsupport::writeFile(dir / "nodat.hea", "nodat 1 360 10\nnodat.dat 212\n");
    testsupport::writeFile(dir / "fmt.hea", "fmt 1 360\nfmt.dat 999\n");
    testsupport::writeFile(dir / "cut.hea", "cut 1 100 1000\ncut.dat 16\n");
    // Two bytes of 1 make the 16-bit sample 0x0101, the 257 expected at the end of this test. 20
    // bytes are 10 samples, so the last one held is number 9.
    testsupport::writeFile(dir / "cut.dat", std::string(20, '\x01'));  // 10 of 1000 samples
    testsupport::writeFile(dir / "multi.hea", "multi/2 1 360\n");
    struct Case {
        const char* args;
        int status;
        const char* err;
    };
    // The window decides whether the short file matters: "-f s5" without an end runs on to the
    // declared 1000 samples and meets the shortage, while the single sample 9 read after the loop
    // lies within the file.
    const Case cases[] = {
        {"", common::usageErrorStatus,
         "rdsamp: no record given (-r RECORD) (rdsamp -h shows the options)\n"},
        {"-r rec -q", common::usageErrorStatus,
         "rdsamp: unknown option \"-q\" (rdsamp -h shows the options)\n"},
        // A line break typed into an argument stays out of the one-line message.
        {"-r rec '-q\nx'", common::usageErrorStatus,
         "rdsamp: unknown option \"-q?x\" (rdsamp -h shows the options)\n"},
        {"-r 'no\nrec'", common::dataErrorStatus,
         "rdsamp: cannot find no?rec.hea in the WFDB path (.)\n"},
        {"-r rec -f", common::usageErrorStatus,
         "rdsamp: -f needs a value (rdsamp -h shows the options)\n"},
        {"-r rec -s", common::usageErrorStatus,
         "rdsamp: -s needs a value (rdsamp -h shows the options)\n"},
        {"-r rec -t 0:x", common::usageErrorStatus,
         "rdsamp: bad time \"0:x\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample "
         "N) or e (the record's end) (rdsamp -h shows the options)\n"},
        {"-r rec -f s6", common::dataErrorStatus,
         "rdsamp: start s6 (sample 6) is past the end of the record (5 samples)\n"},
        // No sample is that late in any record: a usage error, as in samples.
        {"-r rec -f 99999999999999999999", common::usageErrorStatus,
         "rdsamp: time \"99999999999999999999\" is out of range (rdsamp -h shows the options)\n"},
        {"-r rec -s 2", common::dataErrorStatus,
         "rdsamp: rec.hea: record rec has no signal \"2\"\n"},
        {"-r rec -s 0 V9", common::dataErrorStatus,
         "rdsamp: rec.hea: record rec has no signal \"V9\"\n"},
        {"-r nothere", common::dataErrorStatus,
         "rdsamp: cannot find nothere.hea in the WFDB path (.)\n"},
        {"-r badgain", common::dataErrorStatus, "rdsamp: badgain.hea:2: bad ADC gain \"2x0\"\n"},
        {"-r nodat -p", common::dataErrorStatus, "rdsamp: cannot open signal file nodat.dat\n"},
        {"-r fmt", common::dataErrorStatus,
         "rdsamp: fmt.hea:2: signal format 999 is not supported\n"},
        {"-r multi", common::dataErrorStatus,
         "rdsamp: multi.hea:1: declares 2 segments, but 0 segment lines follow\n"},
        {"-r cut -f s5", common::dataErrorStatus,
         "rdsamp: signal file cut.dat is too short: it holds 10 samples of each signal, the record "
         "1000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult result = rdsamp(dir, c.args);
        EXPECT_EQ(result, (testsupport::ShellResult{c.status, "", c.err}));
    }
    // The part of a short file that is there can still be read.
    EXPECT_EQ(rdsamp(dir, "-r cut -f s9 -l s1").out, "              9\t    257\n");
}

TEST(RdsampProgram, AFailedWriteIsAnErrorWithStatusTwo) {
    testsupport::TempDir dir;
    writeLikeRecord100(dir.path());
    // On Linux /dev/full refuses each write as if the disk were full; systems without it cannot
    // run this test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // The Wine suite's stand-in pipes the Windows program's output through
    // a filter, so the program itself never writes to /dev/full.
    if (std::getenv("STANA_WINE")) GTEST_SKIP() << "the output goes through the Wine stand-in";
    // The last command prints one line only, sample 399 of 400. So little output may sit in a
    // buffer until the program ends, so a failure that shows only on the final flush must be
    // reported too.
    for (const char* args : {"-r 100", "-r 100 -p", "-r 100 -P -f s399"}) {
        SCOPED_TRACE(args);
        const ShellResult result = rdsamp(dir, std::string(args) + " >/dev/full");
        EXPECT_EQ(result.status, common::dataErrorStatus);
        EXPECT_EQ(result.err, "rdsamp: cannot write the output\n");
    }
}

// A record long enough for several pieces of output, every value of the 212
// range in both signals, against the same lines made by printf here.
TEST(RdsampProgram, LongDumpsMatchPrintfLineForLine) {
    testsupport::TempDir dir;
    record::RecordHeader header;
    header.recordName = "long";
    // 257 Hz, a gain of 37.5 and a baseline of -3 give times and values that seldom end within the
    // printed digits, so the rounding of the last digit is put to the test.
    header.samplingFrequency = 257.0;
    header.signals = {signalIn("long.dat", 212, 200.0, 1024, "A"),
                      signalIn("long.dat", 212, 37.5, -3, "B")};
    const int length = 20000;
    std::vector<std::vector<int>> samples(2);
    // A climbs from -2047 to 2047 and starts again after 4095 samples; B comes down in steps of 7
    // from 2047. Both stay above -2048, which would be read as invalid and printed as a marker
    // instead of a number.
    for (int i = 0; i < length; ++i) {
        samples[0].push_back(-2047 + i % 4095);
        samples[1].push_back(2047 - (i * 7) % 4095);
    }
    writeRecord(dir.path(), header, samples);
    struct Units {
        const char* option;
        const char* timeFormat;
        const char* valueFormat;
    };
    // The formats are written out again here instead of being taken from rdsamp, so the C
    // library's printf is an independent measure of the program's own number formatting.
    for (const Units& units : {Units{"", "%15lld", "\t%7d"}, Units{"-p", "%15.3f", "\t%7.3f"},
                               Units{"-P", "%15.3f", "\t%15.8f"}}) {
        SCOPED_TRACE(units.option);
        std::string expected;
        char field[400];
        for (int i = 0; i < length; ++i) {
            // The raw lines need a branch of their own because the arguments must fit the formats:
            // %lld takes a long long and %7d an int, while the time and values of -p and -P are
            // doubles.
            if (*units.option == '\0') {
                std::snprintf(field, sizeof field, units.timeFormat, static_cast<long long>(i));
                expected += field;
                for (int k = 0; k < 2; ++k) {
                    std::snprintf(field, sizeof field, units.valueFormat,
                                  samples[k][static_cast<std::size_t>(i)]);
                    expected += field;
                }
            } else {
                std::snprintf(field, sizeof field, units.timeFormat, i / 257.0);
                expected += field;
                for (int k = 0; k < 2; ++k) {
                    const record::SignalSpec& signal = header.signals[static_cast<std::size_t>(k)];
                    // The baseline comes off before the division. The first sample of B gives
                    // (2047 + 3) / 37.5 = 54.667 under -p.
                    const double value =
                        (samples[k][static_cast<std::size_t>(i)] - signal.baseline) /
                        signal.adcGain;
                    std::snprintf(field, sizeof field, units.valueFormat, value);
                    expected += field;
                }
            }
            expected += '\n';
        }
        const ShellResult result = rdsamp(dir, std::string("-r long ") + units.option);
        EXPECT_EQ(result.status, 0);
        // A plain comparison instead of EXPECT_EQ, which on failure would print both texts: 20000
        // lines of 32 characters are 640000 for the raw output alone.
        EXPECT_TRUE(result.out == expected) << "the output differs from printf's lines";
    }
}

// Asking for help needs no record and is not an error: the text goes to standard output with
// status 0.
TEST(RdsampProgram, PrintsUsageOnRequest) {
    testsupport::TempDir dir;
    const ShellResult result = rdsamp(dir, "-h");
    EXPECT_EQ(result.status, 0);
    // The help as written for the user, not as the code makes it: a change to
    // the text must change this test too.
    EXPECT_EQ(result.out,
              "usage: rdsamp -r RECORD [options]\n"
              "Prints samples of a WFDB record, one line per sample.\n"
              "  -r RECORD      record to read; RECORD.hea is searched in the folders of $WFDB\n"
              "  -f TIME        start at this time (default: the start of the record)\n"
              "  -t TIME        stop before this time (default: the end of the record)\n"
              "  -l INTERVAL    print at most this much (with -t, the earlier end wins)\n"
              "  -s SIGNAL ...  signals to print, by number from 0 or by description\n"
              "  -S SIGNAL      begin at the first valid sample of SIGNAL at or after -f\n"
              "  -p[FORMAT]     physical units; FORMAT tells the time: s elapsed seconds\n"
              "                 (default), m minutes, h hours, e h:mm:ss.mmm, d time of day\n"
              "                 and date, S sample number\n"
              "  -P[FORMAT]     physical units with more digits\n"
              "  -c             comma-separated values\n"
              "  -v             column headings first (signal names, and units with -p/-P)\n"
              "  -H             high resolution: a line for each sample of the fastest signal\n"
              "                 (default: a line per frame, each signal's mean in the frame)\n"
              "  -h, --help     this text\n"
              "TIME and INTERVAL: [[h:]m:]s (seconds may have a fraction), sN (sample N),\n"
              "e (the end of the record). Sample numbers count frames, under -H samples.\n"
              "TIME may be a time of day in brackets, [hh:mm:ss] or [hh:mm:ss dd/mm/yyyy],\n"
              "where the header gives a base time (and date).\n"
              "One line a sample, fields separated by tabs: the sample number and raw values,\n"
              "or with -p / -P the time and values in physical units (mV).\n"
              "$WFDB: folders separated by blanks or ':' (';' on Windows); unset, the current\n"
              "folder. The signal formats and record layouts: docs/rdsamp.md.\n"
              "Exit status: 0 done (also for an empty window), 1 a mistake on the command\n"
              "line, 2 the record cannot be read as asked.\n");
    // Standard error stays empty, so the help can be piped into a pager or a file without losing
    // part of it.
    EXPECT_EQ(result.err, "");
}

}  // namespace
