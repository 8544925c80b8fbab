// The built rdsamp on hand-made records of the layouts beyond one sample per
// frame: low and high resolution with their times, a multi-segment record
// whose later segment is missing or whose master count goes past its
// segments, and signals this build cannot decode.
#include "record/flacStream.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::runShell;
using testsupport::ShellResult;

// RDSAMP_PATH is quoted because the result is pasted into a shell command: a path with blanks must
// stay one word.
const std::string rdsampProgram = testsupport::shellQuote(RDSAMP_PATH);

// Runs in the test's own folder with WFDB unset, so records are found by bare name there. args
// goes to the shell unquoted and is split at its blanks.
ShellResult rdsamp(const testsupport::TempDir& dir, const std::string& args) {
    return runShell("unset WFDB; " + rdsampProgram + " " + args, dir.path());
}

// Packs samples low byte first in two's complement, two bytes a sample: -2 becomes FE FF and
// -32768 becomes 00 80. Bits above the low 16 are dropped.
std::string format16(std::initializer_list<int> samples) {
    std::string bytes;
    for (int s : samples) {
        // The conversion to unsigned is modulo 2^32, so the mask and shift below are well defined
        // for negative samples too.
        const auto u = static_cast<unsigned>(s);
        bytes.push_back(static_cast<char>(u & 0xFFu));
        bytes.push_back(static_cast<char>((u >> 8) & 0xFFu));
    }
    return bytes;
}

// Three frames at 100 Hz: s0 with two samples a frame, s1 with three, s2 with one.
void writeFramesRecord(const testsupport::TempDir& dir) {
    // The first line gives no length, so it has to come from the data file: 36 bytes at 12 bytes a
    // frame make 3 frames. The gain of 10 turns 3 into 0.300 in the -p cases.
    testsupport::writeFile(dir / "f.hea",
                           "f 3 100\nf.dat 16x2 10 16 0 0 0 0 two\nf.dat 16x3 10\nf.dat 16 10\n");
    // One row is one frame: two samples of s0, three of s1, one of s2. Frame 2 starts with the
    // invalid sample of s0.
    testsupport::writeFile(dir / "f.dat", format16({2, 3, 1, 2, 2, 7,          //
                                                    -3, -2, -1, -2, -2, 8,     //
                                                    -32768, 4, 1, 1, 2, 9}));  //
}

TEST(RdsampLayouts, FramesAtLowAndHighResolution) {
    testsupport::TempDir dir;
    writeFramesRecord(dir);
    struct Case {
        const char* args;
        std::string out;
    };
    const Case cases[] = {
        // Means of each frame, halves up; an invalid sample makes the mean invalid.
        {"-r f",
         "              0\t      3\t      2\t      7\n"
         "              1\t     -2\t     -2\t      8\n"
         "              2\t -32768\t      1\t      9\n"},
        {"-r f -p",
         "          0.000\t  0.300\t  0.200\t  0.700\n"
         "          0.010\t -0.200\t -0.200\t  0.800\n"
         "          0.020\t      -\t  0.100\t  0.900\n"},
        {"-r f -f s1 -t s2", "              1\t     -2\t     -2\t      8\n"},
        {"-r f -s two -f 0.01 -l s1", "              1\t     -2\n"},
        // Every sample of the fastest signal; times and -f/-t count them.
        {"-r f -H",
         "              0\t      2\t      1\t      7\n"
         "              1\t      2\t      2\t      7\n"
         "              2\t      3\t      2\t      7\n"
         "              3\t     -3\t     -1\t      8\n"
         "              4\t     -3\t     -2\t      8\n"
         "              5\t     -2\t     -2\t      8\n"
         "              6\t -32768\t      1\t      9\n"
         "              7\t -32768\t      1\t      9\n"
         "              8\t      4\t      2\t      9\n"},
        {"-r f -H -f s4 -t s6",
         "              4\t     -3\t     -2\t      8\n"
         "              5\t     -2\t     -2\t      8\n"},
        {"-r f -H -p -f 0.01 -t 0.02",
         "          0.010\t -0.300\t -0.100\t  0.800\n"
         "          0.013\t -0.300\t -0.200\t  0.800\n"
         "          0.017\t -0.200\t -0.200\t  0.800\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult result = rdsamp(dir, c.args);
        EXPECT_EQ(result, (testsupport::ShellResult{0, c.out, ""}));
    }
}

// The failure comes after output has begun: lines already due stay on standard output, and the
// status still tells that the dump is incomplete.
TEST(RdsampLayouts, WritesTheSegmentsBeforeOneThatIsMissing) {
    testsupport::TempDir dir;
    // Segment h1 covers samples 0 and 1, the gap "~" sample 2, and lost would cover 3 and 4. The
    // gap is written as invalid samples; no lost.hea is made.
    testsupport::writeFile(dir / "h.hea", "h/3 1 100\nh1 2\n~ 1\nlost 2\n");
    testsupport::writeFile(dir / "h1.hea", "h1 1 100 2\nh1.dat 16\n");
    testsupport::writeFile(dir / "h1.dat", format16({1, 2}));
    const ShellResult result = rdsamp(dir, "-r h");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out,
              "              0\t      1\n"
              "              1\t      2\n"
              "              2\t -32768\n");
    EXPECT_EQ(result.err, "rdsamp: cannot find lost.hea in the WFDB path (.)\n");
    // A window that ends at sample 3 stops just before the missing segment, so its lines come out
    // in full.
    EXPECT_EQ(rdsamp(dir, "-r h -f s1 -t s3").out,
              "              1\t      2\n              2\t -32768\n");
}

// A master count beyond the segments is a short record: what the segments
// hold is printed, then one line, as for a short signal file; a window
// within the segments is no failure. (It once ran on with invalid frames
// to 2147483647.)
TEST(RdsampLayouts, AMasterCountBeyondItsSegmentsEndsWithThem) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "long.hea", "long/2 1 100 2147483647\nh1 2\n~ 1\n");
    testsupport::writeFile(dir / "h1.hea", "h1 1 100 2\nh1.dat 16x2\n");
    testsupport::writeFile(dir / "h1.dat", format16({1, 3, 2, 4}));
    const std::string tooShort =
        "rdsamp: long.hea: the segments are too short: they hold 3 samples of each signal, the "
        "record 2147483647\n";
    const std::string tooShortHigh =
        "rdsamp: long.hea: the segments are too short: they hold 6 samples of each signal, the "
        "record 4294967294\n";
    struct Case {
        const char* args;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"-r long", 2,
         "              0\t      2\n"
         "              1\t      3\n"
         "              2\t -32768\n",
         tooShort},
        {"-r long -f s1 -t s5", 2, "              1\t      3\n              2\t -32768\n",
         tooShort},
        {"-r long -f s3", 2, "", tooShort},
        {"-r long -t s3", 0,
         "              0\t      2\n"
         "              1\t      3\n"
         "              2\t -32768\n",
         ""},
        {"-r long -H -f s4", 2, "              4\t -32768\n              5\t -32768\n",
         tooShortHigh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult result = rdsamp(dir, c.args);
        EXPECT_EQ(result, (testsupport::ShellResult{c.status, c.out, c.err}));
    }
}

TEST(RdsampLayouts, OtherSignalsReadWhereOneCannotBeDecoded) {
    // A build with FLAC would accept format 516, and the refusal expected below would not come.
    if (record::flacAvailable()) GTEST_SKIP() << "this build decodes every known format";
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "u.hea",
                           "u 2 100 2\nu.dat 16 200 16 0 0 0 0 I\n"
                           "u.flac 516 200 16 0 0 0 0 II\n");
    testsupport::writeFile(dir / "u.dat", format16({5, 6}));
    const ShellResult first = rdsamp(dir, "-r u -s I");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "              0\t      5\n              1\t      6\n");
    // Choosing II together with the readable signal 0 fails before any line is written, hence the
    // empty output.
    const ShellResult second = rdsamp(dir, "-r u -s 0 II");
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err,
              "rdsamp: u.hea: signal 1 (II) is in FLAC format 516, which this build cannot read\n");
}

}  // namespace
