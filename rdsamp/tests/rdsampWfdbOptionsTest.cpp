// The built rdsamp with the options users bring from WFDB's sampler: -c, -v,
// the time formats after -p and -P, -S and times of day in brackets, on
// hand-made records whose clock crosses midnight and the year, and on a
// multi-segment record. Output byte for byte, errors with their statuses.
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::runShell;
using testsupport::ShellResult;

const std::string rdsampProgram = testsupport::shellQuote(RDSAMP_PATH);

std::string format16(const std::vector<int>& samples) {
    std::string bytes;
    for (int s : samples) {
        const auto u = static_cast<unsigned>(s);
        bytes.push_back(static_cast<char>(u & 0xFFu));
        bytes.push_back(static_cast<char>((u >> 8) & 0xFFu));
    }
    return bytes;
}

constexpr int invalid = -32768;

// "clock": 4 Hz from 23:59:58 on 31/12/1999, 16 frames, so that sample 8 is
// midnight of the new year. Signal 0 ("lead I " with its trailing blank) is
// i x 100 at sample i (gain 100: i mV) but invalid at 0, 1, 14 and 15;
// signal 1 (ABP, gain 10 mmHg) is 5 (i + 1). "nodate" has the same samples
// and base time but no date, "plain" no base time.
// "ms": two segments of 4 frames at 4 Hz from 12:00:00 on 01/02/2003, the
// first all invalid, the second 100 to 400.
void writeRecords(const testsupport::TempDir& dir) {
    testsupport::writeFile(dir / "clock.hea",
                           "clock 2 4 16 23:59:58 31/12/1999\n"
                           "clock.dat 16 100 16 0 0 0 0 lead I \n"
                           "clock.dat 16 10/mmHg 16 0 0 0 0 ABP\n");
    std::vector<int> frames;
    for (int i = 0; i < 16; ++i) {
        frames.push_back(i < 2 || i > 13 ? invalid : i * 100);
        frames.push_back(5 * (i + 1));
    }
    testsupport::writeFile(dir / "clock.dat", format16(frames));
    testsupport::writeFile(dir / "plain.hea",
                           "plain 2 4 16\n"
                           "clock.dat 16 100 16 0 0 0 0 I\n"
                           "clock.dat 16 10/mmHg 16 0 0 0 0 ABP\n");
    testsupport::writeFile(dir / "nodate.hea",
                           "nodate 2 4 16 23:59:58\n"
                           "clock.dat 16 100 16 0 0 0 0 I\n"
                           "clock.dat 16 10/mmHg 16 0 0 0 0 ABP\n");
    testsupport::writeFile(dir / "ms.hea", "ms/2 1 4 8 12:00:00 01/02/2003\nma 4\nmb 4\n");
    testsupport::writeFile(dir / "ma.hea", "ma 1 4 4\nma.dat 16 100 16 0 0 0 0 II\n");
    testsupport::writeFile(dir / "ma.dat", format16({invalid, invalid, invalid, invalid}));
    testsupport::writeFile(dir / "mb.hea", "mb 1 4 4\nmb.dat 16 100 16 0 0 0 0 II\n");
    testsupport::writeFile(dir / "mb.dat", format16({100, 200, 300, 400}));
}

struct Case {
    const char* args;
    std::string out;
};

TEST(RdsampWfdbOptions, PrintsAsWfdbsSamplerDoes) {
    testsupport::TempDir dir;
    writeRecords(dir);
    const std::vector<Case> cases = {
        // -c: commas, nothing padded; raw headings name the signals, blanks and all.
        {"-r clock -c -v -t s3",
         "'sample #','lead I ','ABP'\n"
         "0,-32768,5\n"
         "1,-32768,10\n"
         "2,200,15\n"},
        {"-r clock -v -t s1",
         "       sample #\tlead I \t    ABP\n"
         "              0\t -32768\t      5\n"},
        // Units on a second heading line; -P widens the columns.
        {"-r clock -p -v -f s2 -t s3",
         "   Elapsed time\tlead I \t    ABP\n"
         "      (seconds)\t   (mV)\t (mmHg)\n"
         "          0.500\t  2.000\t  1.500\n"},
        {"-r clock -P -v -c -f s2 -t s3",
         "'Elapsed time','lead I ','ABP'\n"
         "'seconds','mV','mmHg'\n"
         "0.500,2.00000000,1.50000000\n"},
        {"-r clock -P -v -f s2 -t s3",
         "   Elapsed time\t        lead I \t            ABP\n"
         "      (seconds)\t           (mV)\t         (mmHg)\n"
         "          0.500\t     2.00000000\t     1.50000000\n"},
        {"-r clock -p -c -t s1", "0.000,-,0.500\n"},
        // The time formats.
        {"-r clock -ps -f s3 -t s4", "          0.750\t  3.000\t  2.000\n"},
        {"-r clock -pm -f s3 -t s4", "        0.01250\t  3.000\t  2.000\n"},
        {"-r clock -ph -f s3 -t s4", "      0.0002083\t  3.000\t  2.000\n"},
        {"-r clock -pS -f s3 -t s4", "              3\t  3.000\t  2.000\n"},
        {"-r clock -pe -v -f s7 -t s9",
         "   Elapsed time\tlead I \t    ABP\n"
         " (hh:mm:ss.mmm)\t   (mV)\t (mmHg)\n"
         "       0:01.750\t  7.000\t  4.000\n"
         "       0:02.000\t  8.000\t  4.500\n"},
        {"-r clock -pe -c -f s7 -t s8", "'0:01.750',7.000,4.000\n"},
        // The time of day crosses midnight and the year.
        {"-r clock -pd -v -f s7 -t s9",
         "  Time and date\tlead I \t    ABP\n"
         "(hh:mm:ss.mmm dd/mm/yyyy)\t   (mV)\t (mmHg)\n"
         "[23:59:59.750 31/12/1999]\t  7.000\t  4.000\n"
         "[00:00:00.000 01/01/2000]\t  8.000\t  4.500\n"},
        {"-r clock -Pd -c -f s8 -t s9", "'[00:00:00.000 01/01/2000]',8.00000000,4.50000000\n"},
        // Without a date the time of day alone, right-aligned as every time;
        // without a base time the day is told from midnight.
        {"-r nodate -pd -f s8 -t s9", " [00:00:00.000]\t  8.000\t  4.500\n"},
        {"-r plain -pd -t s1", " [00:00:00.000]\t      -\t  0.500\n"},
        // Times of day: with a date that moment, without one the first such
        // time from the start on (here the next day's).
        {"-r clock -p -f \"[0:00:00 01/01/2000]\" -t [00:00:00.5]",
         "          2.000\t  8.000\t  4.500\n"
         "          2.250\t  9.000\t  5.000\n"},
        {"-r clock -f [23:59:58] -l s1", "              0\t -32768\t      5\n"},
        // -S: from the first valid sample of that signal at or after -f.
        {"-r clock -S 0 -t s3", "              2\t    200\t     15\n"},
        {"-r clock -S \"lead I\" -s 1 -f s1 -t s3", "              2\t     15\n"},
        {"-r clock -S 0 -f s5 -t s6", "              5\t    500\t     30\n"},
        {"-r clock -S 0 -f s14", ""},
        {"-r clock -S 0 -v -c -f s14", "'sample #','lead I ','ABP'\n"},
        // Across the segments of a multi-segment record, on its master clock.
        {"-r ms -S 0 -pd -t s6",
         "[12:00:01.000 01/02/2003]\t  1.000\n"
         "[12:00:01.250 01/02/2003]\t  2.000\n"},
        {"-r ms -p -f [12:00:01.5]",
         "          1.500\t  3.000\n"
         "          1.750\t  4.000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult result =
            runShell("unset WFDB; " + rdsampProgram + " " + c.args, dir.path());
        EXPECT_EQ(result, (testsupport::ShellResult{0, c.out, ""}));
    }
}

TEST(RdsampWfdbOptions, RefusesTimesOfDayItCannotPlace) {
    testsupport::TempDir dir;
    writeRecords(dir);
    const std::string note = " (rdsamp -h shows the options)\n";
    struct Failing {
        const char* args;
        int status;
        std::string err;
    };
    const std::vector<Failing> cases = {
        {"-r clock -f \"[23:00:00 31/12/1999]\"", 1,
         "rdsamp: time of day \"[23:00:00 31/12/1999]\" is before the start of the record" + note},
        {"-r plain -f [10:00:00]", 1,
         "rdsamp: time of day \"[10:00:00]\": the record's header gives no base time" + note},
        {"-r clock -f [25:00:00]", 1,
         "rdsamp: bad time of day \"[25:00:00]\" (forms: [hh:mm:ss], [hh:mm:ss dd/mm/yyyy])" +
             note},
        {"-r clock -t \"[0:00:00 30/02/2000]\"", 1,
         "rdsamp: bad time of day \"[0:00:00 30/02/2000]\" (forms: [hh:mm:ss], [hh:mm:ss "
         "dd/mm/yyyy])" +
             note},
        {"-r clock -l [0:00:01]", 1,
         "rdsamp: bad time \"[0:00:01]\": a time is [[h:]m:]s (seconds may have a fraction), sN "
         "(sample N) or e (the record's end)" +
             note},
        {"-r clock -px", 1, "rdsamp: unknown option \"-px\"" + note},
        {"-r clock -S", 1, "rdsamp: -S needs a value" + note},
        {"-r clock -S V5", 2, "rdsamp: clock.hea: record clock has no signal \"V5\"\n"},
        {"-r nodate -f \"[0:00:00 01/01/2000]\"", 1,
         "rdsamp: time of day \"[0:00:00 01/01/2000]\": the record's header gives no base date; "
         "leave the date out" +
             note},
    };
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult result =
            runShell("unset WFDB; " + rdsampProgram + " " + c.args, dir.path());
        EXPECT_EQ(result, (testsupport::ShellResult{c.status, "", c.err}));
    }
}

}  // namespace
