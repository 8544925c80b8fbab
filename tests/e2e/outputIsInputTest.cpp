// An output that is one of the run's inputs is refused before anything is
// written, whatever the path it is given by: the same name, another spelling,
// a link or a hard link. Every input is left byte for byte as it was.
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <map>
#include <string>

namespace {

using testsupport::runShell;
using testsupport::shellQuote;

struct Refused {
    const char* command;  // after "WFDB=. ", with stlog and beatfile for the programs
    const char* message;  // the whole of stderr
};

// ctest lists a case by its command, not by its bytes.
void PrintTo(const Refused& c, std::ostream* out) { *out << c.command; }

std::string programs(const std::string& command) {
    std::string line = command;
    for (const auto& [name, path] :
         {std::pair<std::string, std::string>{"stlog ", STLOG_PATH}, {"beatfile ", BEATFILE_PATH}})
        if (line.rfind(name, 0) == 0) line = shellQuote(path) + " " + line.substr(name.size());
    return "WFDB=. " + line;
}

class OutputIsInputTest : public ::testing::TestWithParam<Refused> {};

TEST_P(OutputIsInputTest, IsRefusedAndNothingIsWritten) {
    testsupport::TempDir dir;
    const auto made = runShell(shellQuote(ECGSYNTH_PATH) +
                                   " --minutes 1 . && ln -s 100.atr "
                                   "beats.link && ln 100.hea header.hard && mkdir sub",
                               dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    std::map<std::string, std::string> before;
    for (const char* name : {"100.hea", "100.dat", "100.atr", "100.qrs"})
        before[name] = testsupport::readFile(dir / name);

    const auto run = runShell(programs(GetParam().command), dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, GetParam().message);
    EXPECT_EQ(run.out, "");
    for (const auto& [name, bytes] : before) EXPECT_EQ(testsupport::readFile(dir / name), bytes);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 8u);  // the record, its beats and truth, the two links and sub: nothing new
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputIsInputTest,
    ::testing::Values(
        Refused{"stlog --method adaptive -r 100 -a atr --episodes atr --csv /dev/null",
                "stlog: --episodes 100.atr is 100.atr, an input of this run: choose another "
                "output (stlog -h shows the options)\n"},
        Refused{"stlog -r 100 -a atr -u 0.1 -o 0.1 --hr 75 --csv 100.hea",
                "stlog: --csv 100.hea is 100.hea, an input of this run: choose another output "
                "(stlog -h shows the options)\n"},
        Refused{"stlog -r 100 -q 100.qrs -u 0.1 -o 0.1 --hr 75 --csv /dev/null --svg ./100.qrs",
                "stlog: --svg ./100.qrs is 100.qrs, an input of this run: choose another "
                "output (stlog -h shows the options)\n"},
        Refused{"stlog --method adaptive -r 100 -a atr --csv beats.link",
                "stlog: --csv beats.link is 100.atr, an input of this run: choose another "
                "output (stlog -h shows the options)\n"},
        Refused{"stlog --method adaptive -r 100 -a atr --csv header.hard",
                "stlog: --csv header.hard is 100.hea, an input of this run: choose another "
                "output (stlog -h shows the options)\n"},
        Refused{"stlog --method adaptive -r 100 -a atr --csv sub/../100.dat",
                "stlog: --csv sub/../100.dat is 100.dat, an input of this run: choose another "
                "output (stlog -h shows the options)\n"},
        Refused{"beatfile -r 100 -a atr -o 100.atr",
                "beatfile: -o 100.atr is 100.atr, an input of this run: choose another output "
                "(beatfile -h shows the options)\n"},
        Refused{"beatfile -r 100 -a atr -o header.hard",
                "beatfile: -o header.hard is 100.hea, an input of this run: choose another "
                "output (beatfile -h shows the options)\n"}));

// Outputs beside the inputs, with names of their own, are written as before.
TEST(OutputIsInput, OutputsThatAreNoInputsAreWritten) {
    testsupport::TempDir dir;
    ASSERT_EQ(runShell(shellQuote(ECGSYNTH_PATH) + " --minutes 1 .", dir.path()).status, 0);
    const auto run =
        runShell(programs("stlog --method adaptive -r 100 -a atr --csv 100.csv --episodes st0"),
                 dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "100.csv"));
    EXPECT_TRUE(std::filesystem::exists(dir / "100.st0"));
    EXPECT_EQ(runShell(programs("beatfile -r 100 -a atr -o 100.beats"), dir.path()).status, 0);
}

}  // namespace
