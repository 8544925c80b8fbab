// Every tool against files that are not what they claim to be, and against
// outputs that cannot be written: a FIFO or a device in place of a record,
// annotation or beat file is refused with one line and without waiting; a
// failing write leaves the earlier file whole. POSIX only: FIFOs, /dev/zero and
// file size limits (the hostile records that any platform meets are in
// hostileRecordsTest.cpp).

#include "tests/e2e/hostileRecord.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace hostilerecord;
using testsupport::namesIn;
using testsupport::shellQuote;

std::string stanaCommand() { return "echo '0.1 0.1 1 0' | " + shellQuote(STANA_PATH); }

struct HostileCase {
    const char* name;
    const char* file;    // replaced by a FIFO, or by a link to the device
    const char* device;  // empty: a FIFO
    std::string (*command)();
    int status;
    const char* message;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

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
        testsupport::runShell("WFDB=. PATH=" +
                                  shellQuote(fs::path(RDSAMP_PATH).parent_path().string()) +
                                  ":\"$PATH\" timeout 20 sh -c " + shellQuote(c.command()),
                              work.path());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInputFile,
    ::testing::Values(
        HostileCase{"RdsampHeaderFifo", "100.hea", "", rdsampCommand, 2,
                    "100.hea is not a regular file"},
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

struct FullDiskCase {
    const char* name;
    std::string (*command)();
    const char* output;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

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
    const testsupport::ShellResult result =
        testsupport::runShell("trap '' XFSZ; ulimit -f 1; WFDB=. " + GetParam().command(),
                              work.path());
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
                         ::testing::Values(FullDiskCase{"BeatfileOutput", beatfileToFile,
                                                        "out.txt"},
                                           FullDiskCase{"StlogCsv", stlogToFile, "out.txt"}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
