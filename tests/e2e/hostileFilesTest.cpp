// Every tool against files that are not what they claim to be, and against
// outputs that cannot be written: a FIFO or a device in place of a record,
// annotation or beat file is refused with one line and without waiting; a
// header without end is refused; a failing write leaves the earlier file whole;
// beats out of time order, or before the record's start, are not passed over
// in silence.
#if defined(STANA_PATH) && defined(RDSAMP_PATH) && defined(BEATFILE_PATH) && defined(STLOG_PATH)

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testsupport::shellQuote;

constexpr int beatCount = 40;
constexpr int beatStep = 90;       // samples: a beat every 0.25 s at 360 Hz
constexpr int recordSamples = 3700;  // a little over 10 s

std::string word(int code, int step) {
    const unsigned value = static_cast<unsigned>(code) << 10 | static_cast<unsigned>(step);
    return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

// Record 100: one signal at 0 mV; beats (code 1) every 90 samples from sample 90.
void writeRecord(const fs::path& folder) {
    testsupport::writeFile(folder / "100.hea", "100 1 360 " + std::to_string(recordSamples) +
                                                   "\n100.dat 16 200 16 0 0 0 0 ECG\n");
    testsupport::writeFile(folder / "100.dat", std::string(2 * recordSamples, '\0'));
    std::string annotations;
    for (int beat = 0; beat < beatCount; ++beat) annotations += word(1, beatStep);
    testsupport::writeFile(folder / "100.atr", annotations + word(0, 0));
    std::string beats;
    for (int beat = 1; beat <= beatCount; ++beat)
        beats += std::to_string(beat) + " 0 " + std::to_string(beat * beatStep) + " 90 1 0\n";
    testsupport::writeFile(folder / "100.qrs", beats);
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string rdsampCommand() { return shellQuote(RDSAMP_PATH) + " -r 100 -p -s 0 -t 1"; }
std::string beatfileCommand() { return shellQuote(BEATFILE_PATH) + " -r 100 -a atr"; }
std::string stlogCommand() {
    return shellQuote(STLOG_PATH) + " -r 100 -q 100.qrs -u 0.1 -o 0.1 --hr 0";
}
std::string stanaCommand() { return "echo '0.1 0.1 1 0' | " + shellQuote(STANA_PATH); }

struct HostileCase {
    const char* name;
    const char* file;  // replaced by a FIFO, or by a link to the device
    const char* device;  // empty: a FIFO
    std::string (*command)();
    int status;
    const char* message;
};

class HostileInputFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputFile, IsRefusedInOneLineWithoutWaiting) {
    const HostileCase& c = GetParam();
    testsupport::TempDir work;
    writeRecord(work.path());
    fs::remove(work / c.file);
    if (*c.device) {
        fs::create_symlink(c.device, work / c.file);
    } else {
        ASSERT_EQ(mkfifo((work / c.file).c_str(), 0644), 0);
    }
    // A tool that opened the FIFO would wait for a writer: timeout ends it with 124.
    const testsupport::ShellResult result =
        testsupport::runShell("WFDB=. PATH=" + shellQuote(fs::path(RDSAMP_PATH).parent_path().string()) +
                                  ":\"$PATH\" timeout 20 sh -c " + shellQuote(c.command()),
                              work.path());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInputFile,
    ::testing::Values(
        HostileCase{"RdsampHeaderFifo", "100.hea", "", rdsampCommand, 2, "100.hea is not a regular file"},
        HostileCase{"RdsampSignalFifo", "100.dat", "", rdsampCommand, 2,
                    "signal file 100.dat is not a regular file"},
        HostileCase{"RdsampHeaderDevZero", "100.hea", "/dev/zero", rdsampCommand, 2,
                    "100.hea is not a regular file"},
        HostileCase{"BeatfileAnnotationFifo", "100.atr", "", beatfileCommand, 2,
                    "100.atr is not a regular file"},
        HostileCase{"BeatfileAnnotationDevZero", "100.atr", "/dev/zero", beatfileCommand, 2,
                    "100.atr is not a regular file"},
        HostileCase{"BeatfileHeaderFifo", "100.hea", "", beatfileCommand, 2,
                    "100.hea is not a regular file"},
        HostileCase{"StlogBeatFileFifo", "100.qrs", "", stlogCommand, 2,
                    "the beat file 100.qrs is not a regular file"},
        HostileCase{"StlogSignalFifo", "100.dat", "", stlogCommand, 2,
                    "signal file 100.dat is not a regular file"},
        HostileCase{"StanaBeatFileFifo", "100.qrs", "", stanaCommand, 1,
                    "!fin1.fail( ): \"100.qrs\" w biezacym katalogu nie jest zwyklym plikiem"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(HostileHeader, LargerThan16MegabytesIsRefused) {
    testsupport::TempDir work;
    writeRecord(work.path());
    fs::resize_file(work / "100.hea", 17u * 1024 * 1024);
    const testsupport::ShellResult result =
        testsupport::runShell("WFDB=. " + rdsampCommand(), work.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("100.hea is larger than 16777216 bytes"), std::string::npos) << result.err;
}

struct HeaderValueCase {
    const char* name;
    const char* recordLine;
    const char* message;
};

class HostileHeaderValue : public ::testing::TestWithParam<HeaderValueCase> {};

// Values whose sample and time arithmetic overflows, or whose windows would not
// fit in memory, end every tool at once with the header's line named.
TEST_P(HostileHeaderValue, EndsEveryToolWithTheLineNamed) {
    testsupport::TempDir work;
    writeRecord(work.path());
    testsupport::writeFile(work / "100.hea", std::string(GetParam().recordLine) +
                                                 "\n100.dat 16 200 16 0 0 0 0 ECG\n");
    for (const std::string& command : {rdsampCommand(), beatfileCommand(), stlogCommand()}) {
        SCOPED_TRACE(command);
        const testsupport::ShellResult result =
            testsupport::runShell("WFDB=. timeout 20 " + command, work.path());
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileHeaderValue,
    ::testing::Values(
        HeaderValueCase{"Frequency1e308", "100 1 1e308 3700", "100.hea:1: sampling frequency \"1e308\""},
        HeaderValueCase{"FrequencyTwoTo31", "100 1 2147483648 3700",
                        "100.hea:1: sampling frequency \"2147483648\""},
        HeaderValueCase{"FrequencyTwoTo63", "100 1 9223372036854775808 3700",
                        "100.hea:1: sampling frequency \"9223372036854775808\""},
        HeaderValueCase{"SampleCountPastTwoTo62", "100 1 360 4611686018427387905",
                        "100.hea:1: bad sample count \"4611686018427387905\""},
        HeaderValueCase{"SampleCountPastByteOffsets", "100 1 360 461168601842738790",
                        "100.hea:1: sample count 461168601842738790 with 1 signals"}),
    [](const ::testing::TestParamInfo<HeaderValueCase>& info) { return std::string(info.param.name); });

struct FullDiskCase {
    const char* name;
    std::string (*command)();
    const char* output;
};

std::string beatfileToFile() { return beatfileCommand() + " -o out.txt"; }
std::string stlogToFile() { return stlogCommand() + " --csv out.txt"; }

class OutputOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

// A file size limit of one 512-byte block fails the write as a full disk does
// (SIGXFSZ ignored, so the write returns an error instead of ending the process).
TEST_P(OutputOnAFullDisk, LeavesTheEarlierFileWholeAndNoPartialFile) {
    testsupport::TempDir work;
    writeRecord(work.path());
    testsupport::writeFile(work / "out.txt", "the earlier good file\n");
    const std::set<std::string> before = namesIn(work.path());
    const testsupport::ShellResult result = testsupport::runShell(
        "trap '' XFSZ; ulimit -f 1; WFDB=. " + GetParam().command(), work.path());
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find("out.txt"), std::string::npos) << result.err;
    EXPECT_EQ(testsupport::readFile(work / "out.txt"), "the earlier good file\n");
    EXPECT_EQ(namesIn(work.path()), before);

    // Without the limit the same command replaces the file whole.
    const testsupport::ShellResult again =
        testsupport::runShell("WFDB=. " + GetParam().command(), work.path());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_GT(testsupport::readFile(work / "out.txt").size(), 512u);
    EXPECT_EQ(namesIn(work.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputOnAFullDisk,
                         ::testing::Values(FullDiskCase{"BeatfileOutput", beatfileToFile, "out.txt"},
                                           FullDiskCase{"StlogCsv", stlogToFile, "out.txt"}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(HostileAnnotations, BeatsOutOfTimeOrderAreRefusedWithTheByteOffset) {
    testsupport::TempDir work;
    writeRecord(work.path());
    // Beats at 90 and 180, then a SKIP of -100 (the high word first), then a beat at 80.
    const std::string skipBack = word(59, 0) + std::string("\xff\xff", 2) + std::string("\x9c\xff", 2);
    testsupport::writeFile(work / "100.atr",
                           word(1, 90) + word(1, 90) + skipBack + word(1, 0) + word(0, 0));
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
    testsupport::writeFile(work / "100.qrs", "1 0 -20 0 1 0\n2 0 360 0 1 0\n");
    const testsupport::ShellResult result =
        testsupport::runShell("WFDB=. " + stlogCommand(), work.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\n1,-20,"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(",unmeasured\n2,360,"), std::string::npos) << result.out;
    EXPECT_EQ(result.err,
              "stlog: 1 beat lies before the record's start (a negative sample number in the beat "
              "list): logged as unmeasured\n");
}

}  // namespace

#endif
