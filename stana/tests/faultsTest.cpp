// stana under faults and misuse: arguments, a second run in the same folder, a
// report that cannot be written, Ctrl-C during a probe, a "temp.txt" that is a
// link or left from before, and probes that all fail the same way.
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using testsupport::shellQuote;

const std::string prompts =
    "podaj graniczne uniesienie [mV]: podaj graniczne obnizenie [mV]: "
    "podaj graniczne nachylenie [tg]: podaj HR: ";
const std::string settings = "0.1 0.1 1 0\n";
const std::string twoBeats = "0 0.1 360 0 0 0\n0 0.1 720 0 0 0\n";
const std::string jAt1 = "-p -s 0 -r 100 -f 0:1.044 -t 0:1.047";
const std::string stAt1 = "-p -s 0 -r 100 -f 0:1.059 -t 0:1.062";
const std::string jAt2 = "-p -s 0 -r 100 -f 0:2.044 -t 0:2.047";
const std::string reportAt1 =
    "Amplituda izolinii: 0.1\n"
    "Polozenie J: 1.045 Amplituda w punkcie: 0.3\n"
    "Polozenie ST: 1.06 Amplituda w punkcie: 0.4\n"
    "Uniesienie : 2.5 [mm]\n";

int countOf(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// A folder for stana and, outside it, a fake rdsamp whose body is given: it
// sees its arguments in "$*" and logs them to runs.log beside itself.
struct StanaFolder {
    testsupport::TempDir work;
    testsupport::TempDir tools;

    explicit StanaFolder(const std::string& samplerBody, const std::string& beats = twoBeats) {
        testsupport::writeFile(work / "100.qrs", beats);
        testsupport::writeFile(tools / "runs.log", "");
        testsupport::writeExecutable(tools / "rdsamp",
                                     "#!/bin/sh\nprintf '%s\\n' \"$*\" >>" +
                                         shellQuote((tools / "runs.log").string()) + "\n" +
                                         samplerBody);
    }

    // J 0.3 mV and ST 0.4 mV at the beat at 1 s; nothing for others.
    static std::string elevationAt1() {
        return "case \"$*\" in\n" + shellQuote(jAt1) + ") printf '1.044 0.300\\n' ;;\n" +
               shellQuote(stAt1) + ") printf '1.059 0.400\\n' ;;\nesac\n";
    }

    std::string command(const std::string& redirections = "") const {
        return "PATH=" + shellQuote(tools.path().string()) + ":\"$PATH\" " +
               shellQuote(STANA_PATH) + " " + redirections;
    }

    testsupport::ShellResult run(const std::string& redirections = "",
                                 const std::string& input = settings) const {
        return testsupport::runShell(command(redirections), work.path(), input);
    }

    std::string runs() const { return testsupport::readFile(tools / "runs.log"); }
};

struct ArgumentCase {
    const char* name;
    const char* arguments;
    int status;
    const char* stdoutFragment;  // empty: nothing on the standard output
    const char* stderrFragment;  // empty: nothing on the standard error
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class StanaArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(StanaArguments, HelpOrOneLineBeforeTheDialogue) {
    const ArgumentCase& c = GetParam();
    StanaFolder setup(StanaFolder::elevationAt1());
    const testsupport::ShellResult result =
        testsupport::runShell(shellQuote(STANA_PATH) + " " + c.arguments, setup.work.path(),
                              settings);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (*c.stdoutFragment) {
        EXPECT_NE(result.out.find(c.stdoutFragment), std::string::npos) << result.out;
    } else {
        EXPECT_EQ(result.out, "");
    }
    if (*c.stderrFragment) {
        EXPECT_NE(result.err.find(c.stderrFragment), std::string::npos) << result.err;
        EXPECT_EQ(countOf(result.err, "\n"), 1) << result.err;
    } else {
        EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(setup.runs(), "");
    EXPECT_FALSE(std::filesystem::exists(setup.work / "temp.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StanaArguments,
    ::testing::Values(
        ArgumentCase{"ShortHelp", "-h", 0, "uzycie: stana", ""},
        ArgumentCase{"LongHelp", "--help", 0, "Kod wyjscia", ""},
        ArgumentCase{"RecordOption", "-r 101", 1, "", "stana: nieznany argument \"-r\""},
        ArgumentCase{"PlainWord", "100", 1, "", "nieznany argument \"100\""},
        ArgumentCase{"HelpWithMore", "-h extra", 1, "", "nieznany argument \"extra\""},
        ArgumentCase{"ControlCharacters", "\"$(printf 'a\\033b')\"", 1, "",
                     "nieznany argument \"a?b\""}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) {
        return std::string(info.param.name);
    });

TEST(StanaHelp, NamesWhatItReadsRunsAsksAndHowItEnds) {
    testsupport::TempDir work;
    const testsupport::ShellResult result =
        testsupport::runShell(shellQuote(STANA_PATH) + " --help", work.path());
    for (const char* fragment : {"100.qrs", "rdsamp -p -s 0 -r 100", "PATH", "WFDB", "uniesienie",
                                 "obnizenie", "nachylenie", "HR", "130"})
        EXPECT_NE(result.out.find(fragment), std::string::npos) << fragment;
}

// The sampler of the first run starts a second stana in the same folder: it is
// refused at once, and the first run goes on to its normal end.
TEST(StanaFolderLock, ASecondRunInTheFolderIsRefused) {
    StanaFolder setup(StanaFolder::elevationAt1() + "[ \"$*\" = " + shellQuote(jAt1) + " ] && { " +
                      shellQuote(STANA_PATH) +
                      " </dev/null >second.out 2>second.err; echo $? >second.status; }\n");
    const testsupport::ShellResult result = setup.run();
    EXPECT_EQ(result.out, prompts + reportAt1);
    EXPECT_EQ(result.status, 2) << result.err;  // the beat at 2 s has no answer
    EXPECT_EQ(testsupport::readFile(setup.work / "second.status"), "1\n");
    EXPECT_EQ(testsupport::readFile(setup.work / "second.out"), "");
    const std::string secondErr = testsupport::readFile(setup.work / "second.err");
    EXPECT_NE(secondErr.find("w tym katalogu dziala juz inny stana"), std::string::npos)
        << secondErr;
    EXPECT_EQ(countOf(secondErr, "\n"), 1) << secondErr;
}

TEST(StanaFolderLock, ALockHeldByAnotherProcessRefusesAndALeftLockFileDoesNot) {
    StanaFolder setup(StanaFolder::elevationAt1(), "0 0.1 360 0 0 0\n");
    {
        const int held = open((setup.work / "stana.lock").c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        const testsupport::ShellResult refused = setup.run();
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(setup.runs(), "");
        close(held);
    }
    // The file stays behind; without its holder it locks nothing.
    ASSERT_TRUE(std::filesystem::exists(setup.work / "stana.lock"));
    const testsupport::ShellResult result = setup.run();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, prompts + reportAt1);
}

struct OutputCase {
    const char* name;
    const char* redirection;
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class StanaOutputFailure : public ::testing::TestWithParam<OutputCase> {};

TEST_P(StanaOutputFailure, IsOneLineAndStatus2) {
    StanaFolder setup(StanaFolder::elevationAt1(), "0 0.1 360 0 0 0\n");
    const testsupport::ShellResult result = setup.run(GetParam().redirection);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(countOf(result.err, "nie mozna zapisac raportu"), 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, StanaOutputFailure,
                         ::testing::Values(OutputCase{"FullDevice", ">/dev/full"},
                                           OutputCase{"ClosedOutput", ">&-"}),
                         [](const ::testing::TestParamInfo<OutputCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(StanaOutputFailure, HelpThatCannotBeWrittenIsAFailure) {
    testsupport::TempDir work;
    const testsupport::ShellResult result =
        testsupport::runShell(shellQuote(STANA_PATH) + " -h >/dev/full", work.path());
    EXPECT_EQ(result.status, 2);
}

struct InterruptCase {
    const char* name;
    const char* signal;
};

void PrintTo(const InterruptCase& c, std::ostream* out) { *out << c.name; }

class StanaInterrupted : public ::testing::TestWithParam<InterruptCase> {};

// The sampler of the second beat's J probe is ended by the signal, as Ctrl-C ends it.
TEST_P(StanaInterrupted, EndsTheScanKeepingTheReportSoFar) {
    StanaFolder setup(StanaFolder::elevationAt1() + "[ \"$*\" = " + shellQuote(jAt2) +
                          " ] && kill -" + GetParam().signal + " $$\n",
                      twoBeats + "0 0.1 1080 0 0 0\n");
    const testsupport::ShellResult result = setup.run();
    EXPECT_EQ(result.out, prompts + reportAt1);
    EXPECT_EQ(result.status, 130) << result.err;
    EXPECT_EQ(setup.runs(), jAt1 + "\n" + stAt1 + "\n" + jAt2 + "\n");
    EXPECT_NE(result.err.find("przerwano przy uderzeniu w probce 720"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("Nacisnij"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, StanaInterrupted,
                         ::testing::Values(InterruptCase{"Sigint", "INT"},
                                           InterruptCase{"Sigquit", "QUIT"}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                             return std::string(info.param.name);
                         });

// Where the report and the messages go to one file, the message that says the
// report is above stands after it: the report is flushed before each message.
TEST(StanaInterrupted, TheMessageFollowsTheReportInOneStream) {
    StanaFolder setup(StanaFolder::elevationAt1() + "[ \"$*\" = " + shellQuote(jAt2) +
                          " ] && kill -INT $$\n",
                      twoBeats + "0 0.1 1080 0 0 0\n");
    const testsupport::ShellResult result = setup.run("2>&1");
    EXPECT_EQ(result.status, 130) << result.err;
    EXPECT_EQ(result.out, prompts + reportAt1 +
                              "stana: przerwano przy uderzeniu w probce 720; raport do tego "
                              "miejsca jest powyzej\n");
}

TEST(StanaAnswerFile, ALinkNamedTempTxtIsReplacedNotFollowed) {
    StanaFolder setup(StanaFolder::elevationAt1(), "0 0.1 360 0 0 0\n");
    testsupport::writeFile(setup.work / "kept.txt", "precious\n");
    std::filesystem::create_symlink("kept.txt", setup.work / "temp.txt");
    const testsupport::ShellResult result = setup.run();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, prompts + reportAt1);
    EXPECT_EQ(testsupport::readFile(setup.work / "kept.txt"), "precious\n");
    EXPECT_FALSE(std::filesystem::is_symlink(setup.work / "temp.txt"));
}

struct OldAnswerCase {
    const char* name;
    bool folderWritable;
    int status;
    const char* message;
};

void PrintTo(const OldAnswerCase& c, std::ostream* out) { *out << c.name; }

class StanaOldAnswer : public ::testing::TestWithParam<OldAnswerCase> {};

// A "temp.txt" left by someone else that the sampler's redirection cannot
// write: without the removal its old answer would be read for every probe and
// every beat reported. Where it can be removed the sampler's own answer counts
// (here none); where it cannot, the run ends as for an answer file that cannot
// be opened.
TEST_P(StanaOldAnswer, IsNeverRead) {
    const OldAnswerCase& c = GetParam();
    namespace fs = std::filesystem;
    StanaFolder setup("", "0 0.1 360 0 0 0\n");
    testsupport::writeFile(setup.work / "temp.txt", "1.044 0.300\n");
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(setup.work / "temp.txt", readOnly);
    const fs::perms folder = c.folderWritable ? fs::perms::all
                                              : readOnly | fs::perms::owner_exec |
                                                    fs::perms::group_exec | fs::perms::others_exec;
    std::string asAnotherUser;
    if (geteuid() == 0) {
        // root writes read-only files: run as nobody.
        fs::permissions(setup.tools.path(), fs::perms::all);
        fs::permissions(setup.tools / "runs.log", fs::perms::all);
        asAnotherUser = "setpriv --reuid=65534 --regid=65534 --clear-groups env ";
        if (testsupport::runShell("command -v setpriv", setup.work.path()).status != 0)
            GTEST_SKIP() << "running as root without setpriv";
        if (testsupport::runShell(asAnotherUser + "test -x " + shellQuote(STANA_PATH),
                                  setup.work.path())
                .status != 0)
            GTEST_SKIP() << "the build folder is out of reach of user nobody";
    }
    fs::permissions(setup.work.path(), folder);
    const testsupport::ShellResult result =
        testsupport::runShell(asAnotherUser + setup.command(), setup.work.path(), settings);
    fs::permissions(setup.work.path(), fs::perms::owner_all);  // so that it can be cleaned up
    EXPECT_EQ(result.out, prompts);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, StanaOldAnswer,
                         ::testing::Values(OldAnswerCase{"RemovedInAWritableFolder", true, 2,
                                                         "brak wartosci probki w punktach J i ST"},
                                           OldAnswerCase{"KeptInAReadOnlyFolder", false, 1,
                                                         "!fin2.fail( )"}),
                         [](const ::testing::TestParamInfo<OldAnswerCase>& info) {
                             return std::string(info.param.name);
                         });

// A sampler that fails for the record itself, as rdsamp does without record 100.
TEST(StanaSharedFailure, ARecordNotFoundIsSaidOnceWithWhatToDo) {
    StanaFolder setup("echo 'rdsamp: cannot find 100.hea in the WFDB path (.)' >&2\nexit 2\n",
                      twoBeats + "0 0.1 1080 0 0 0\n");
    const testsupport::ShellResult result = setup.run();
    EXPECT_EQ(result.out, prompts);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(countOf(result.err, "stana: "), 1) << result.err;
    EXPECT_NE(result.err.find("ustaw WFDB na katalog z plikami 100.hea i 100.dat; skanowanie "
                              "przerwane"),
              std::string::npos)
        << result.err;
    // The first beat's two probes, and no more: the sampler's own line twice, not once a probe.
    EXPECT_EQ(countOf(setup.runs(), "\n"), 2);
    EXPECT_EQ(countOf(result.err, "rdsamp: cannot find"), 2) << result.err;
}

TEST(StanaSharedFailure, ABeatThatFailsAloneKeepsItsLine) {
    // The first beat is measured; the second fails as if the record were
    // missing, the third in another way: each has its line, and the scan goes on.
    StanaFolder setup(
        "case \"$*\" in *0:1.0*) printf '1.044 0.300\\n'; exit 0 ;;"
        " *0:3.0*) printf '3.044 -\\n'; exit 0 ;; esac\nexit 2\n",
        twoBeats + "0 0.1 1080 0 0 0\n");
    const testsupport::ShellResult result = setup.run();
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(countOf(result.err, "stana: "), 2) << result.err;
    EXPECT_NE(result.err.find("stana: uderzenie w probce 720: brak wartosci probki w punktach J i "
                              "ST"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(
                  "stana: uderzenie w probce 1080: brak wartosci probki w punktach J i ST"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(countOf(setup.runs(), "\n"), 6);
}

TEST(StanaSharedFailure, NoSamplerIsSaidOnceAndEndsTheScan) {
    testsupport::TempDir work;
    testsupport::TempDir emptyPath;
    testsupport::writeFile(work / "100.qrs", twoBeats + "0 0.1 1080 0 0 0\n");
    const testsupport::ShellResult result =
        testsupport::runShell("PATH=" + shellQuote(emptyPath.path().string()) + " " +
                                  shellQuote(STANA_PATH),
                              work.path(), settings);
    EXPECT_EQ(result.out, prompts);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(countOf(result.err, "stana: "), 1) << result.err;
    EXPECT_NE(result.err.find("dodaj do PATH katalog, w ktorym jest rdsamp"), std::string::npos)
        << result.err;
    // The shell's own "not found", once for each of the first beat's probes only.
    EXPECT_EQ(countOf(result.err, "not found"), 2) << result.err;
}

}  // namespace
