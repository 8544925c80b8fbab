// Hostile records that every platform meets, run by every tool that reads
// them: header values whose arithmetic cannot be carried out, a header of
// many megabytes, beats out of time order, beats before the record's start.

#include "tests/e2e/hostileRecord.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace hostilerecord;

// Only the file's size can trigger this refusal, because the header's original lines stay intact
// at the front.
TEST(HostileHeader, LargerThan16MegabytesIsRefused) {
    testsupport::TempDir work;
    writeRecord(work.path());
    // Growing the file appends zero bytes: 17 x 1024 x 1024 = 17825792 bytes, past the 16777216
    // that the message names.
    fs::resize_file(work / "100.hea", 17u * 1024 * 1024);
    const testsupport::ShellResult result =
        testsupport::runShell("WFDB=. " + rdsampCommand(), work.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("100.hea is larger than 16777216 bytes"), std::string::npos)
        << result.err;
}

// One bad header: the gtest name, the record line without its newline, and a fragment that stderr
// must contain. The fragment leaves out the tool's own prefix, so one text serves all three tools.
struct HeaderValueCase {
    const char* name;
    const char* recordLine;
    const char* message;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const HeaderValueCase& c, std::ostream* out) { *out << c.name; }

class HostileHeaderValue : public ::testing::TestWithParam<HeaderValueCase> {};

// Values whose sample and time arithmetic overflows, or whose windows would not
// fit in memory, end every tool at once with the header's line named.
TEST_P(HostileHeaderValue, EndsEveryToolWithTheLineNamed) {
    testsupport::TempDir work;
    writeRecord(work.path());
    // This replaces the good header that writeRecord made, while the signal, annotation and beat
    // files stay valid, so the record line is the only fault.
    testsupport::writeFile(work / "100.hea", std::string(GetParam().recordLine) +
                                                 "\n100.dat 16 200 16 0 0 0 0 ECG\n");
    for (const std::string& command : {rdsampCommand(), beatfileCommand(), stlogCommand()}) {
        SCOPED_TRACE(command);
        // The WFDB setting passes through timeout to the tool. A tool still running after 20 s is
        // killed and timeout returns 124, which fails the status check instead of hanging the
        // suite.
        const testsupport::ShellResult result =
            testsupport::runShell("WFDB=. timeout 20 " + command, work.path());
        EXPECT_EQ(result.status, 2) << result.err;
        // The refusal must come before any output, so no partial result reaches stdout.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    }
}

// The values sit near integer limits: 2147483648 is 2^31, and 4611686018427387905 is 2^62 + 1. The
// last count is below 2^62, so it draws a different message, one that also names the frame size.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileHeaderValue,
    ::testing::Values(
        HeaderValueCase{"Frequency1e308", "100 1 1e308 3700",
                        "100.hea:1: sampling frequency \"1e308\""},
        HeaderValueCase{"FrequencyTwoTo31", "100 1 2147483648 3700",
                        "100.hea:1: sampling frequency \"2147483648\""},
        HeaderValueCase{"FrequencyTwoTo63", "100 1 9223372036854775808 3700",
                        "100.hea:1: sampling frequency \"9223372036854775808\""},
        HeaderValueCase{"SampleCountPastTwoTo62", "100 1 360 4611686018427387905",
                        "100.hea:1: bad sample count \"4611686018427387905\""},
        HeaderValueCase{"SampleCountPastByteOffsets", "100 1 360 461168601842738790",
                        "100.hea:1: sample count 461168601842738790 with frames of 1 samples"}),
    [](const ::testing::TestParamInfo<HeaderValueCase>& info) {
        // gtest appends this to the test's name, so each case name must be unique and free of
        // spaces and punctuation.
        return std::string(info.param.name);
    });

TEST(HostileAnnotations, BeatsOutOfTimeOrderAreRefusedWithTheByteOffset) {
    testsupport::TempDir work;
    writeRecord(work.path());
    // Beats at 90 and 180, then a SKIP of -100 (the high word first), then a beat at 80.
    const std::string skipBack =
        annotationWord(59, 0) + std::string("\xff\xff", 2) + std::string("\x9c\xff", 2);
    // The two beats fill bytes 0 to 3, the SKIP word 4 to 5 and its two-word interval 6 to 9, so
    // the offending beat starts at byte 10. Its time is 180 - 100 + 0 = 80.
    testsupport::writeFile(work / "100.atr", annotationWord(1, 90) + annotationWord(1, 90) +
                                                 skipBack + annotationWord(1, 0) +
                                                 annotationWord(0, 0));
    const testsupport::ShellResult result =
        testsupport::runShell("WFDB=. " + beatfileCommand(), work.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("100.atr: byte 10: beat at sample 80 before the beat at sample 180: "
                              "beats out of time order"),
              std::string::npos)
        << result.err;
}

TEST(HostileBeatList, ABeatBeforeTheRecordsStartIsLoggedUnmeasuredAndCounted) {
    testsupport::TempDir work;
    writeRecord(work.path());
    // The third column is the sample number: beat 1 lies at -20, and beat 2 at 360 is an ordinary
    // beat that must still be logged.
    testsupport::writeFile(work / "100.qrs", "1 0 -20 0 1 0\n2 0 360 0 1 0\n");
    const testsupport::ShellResult result =
        testsupport::runShell("WFDB=. " + stlogCommand(), work.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\n1,-20,"), std::string::npos) << result.out;
    // Matching across the line break ties the verdict to beat 1, whose line ends just before beat
    // 2's begins.
    EXPECT_NE(result.out.find(",unmeasured\n2,360,"), std::string::npos) << result.out;
    // Comparing the whole text also shows that no second warning appears, though one of the two
    // beats is unmeasured.
    EXPECT_EQ(result.err,
              "stlog: 1 beat lies before the record's start (a negative sample number in the beat "
              "list): logged as unmeasured\n");
}

}  // namespace
