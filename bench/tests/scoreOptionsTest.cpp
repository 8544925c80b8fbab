// fiducialscore's command line: what it takes, and its mistakes in the words
// every tool uses.
#include "bench/scoreOptions.h"

#include "common/exitStatus.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Parses each row in-process, without starting the program.
TEST(ScoreOptions, TakesTheLogFolderTheJointRunAndTheRecords) {
    struct Case {
        const char* name;
        Words arguments;
        std::string logFolder;
        bool joint;
        Words records;
    };
    // The rows take both spellings, "--logs work" and "--logs=work", and put records on either
    // side of the options. After "--" the word -odd counts as a record although it begins with
    // '-'.
    const Case cases[] = {
        {"one record", {"--logs", "work", "e0103"}, "work", false, {"e0103"}},
        {"joint, records in order",
         {"sel100", "--joint", "--logs=work", "sel102"},
         "work",
         true,
         {"sel100", "sel102"}},
        {"records after --", {"--logs", "work", "--", "-odd"}, "work", false, {"-odd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const common::Result<bench::ScoreOptions> options = bench::parseScoreOptions(c.arguments);
        // Stops the test on a failure, since the lines below reach through options-> into a value
        // that a failed Result does not hold.
        ASSERT_TRUE(options) << options.error;
        EXPECT_FALSE(options->helpWanted);
        EXPECT_EQ(options->logFolder, c.logFolder);
        EXPECT_EQ(options->joint, c.joint);
        EXPECT_EQ(options->records, c.records);
    }
}

TEST(ScoreOptions, MistakesNameTheArgument) {
    struct Case {
        const char* name;
        Words arguments;
        const char* error;
    };
    // A row holds one mistake and is otherwise complete, so its expected message does not hang on
    // which check runs first. An absent value and an empty one are named in the same words.
    const Case cases[] = {
        {"unknown option", {"--logs", "work", "-x", "e0103"}, "unknown option \"-x\""},
        {"no log folder", {"e0103"}, "no log folder given (--logs FOLDER)"},
        {"--logs last", {"e0103", "--logs"}, "--logs needs a value"},
        {"--logs empty", {"--logs=", "e0103"}, "--logs needs a value"},
        {"--logs twice", {"--logs", "a", "--logs", "b", "e0103"}, "--logs given twice"},
        {"--joint with a value", {"--logs", "a", "--joint=yes", "e0103"}, "--joint takes no value"},
        {"no record", {"--logs", "work", "--joint"}, "no record given (RECORD...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const common::Result<bench::ScoreOptions> options = bench::parseScoreOptions(c.arguments);
        ASSERT_FALSE(options);
        EXPECT_EQ(options.error, c.error);
    }
}

// Runs the built program through the shell, to check what the parser alone cannot show: the exit
// status and the text a user sees.
TEST(ScoreOptions, TheProgramSaysWhereTheOptionsAreToldAndShowsThem) {
    const testsupport::TempDir dir;
    const std::string program = testsupport::shellQuote(FIDUCIALSCORE_PATH);
    // The program puts its name before the parser's message and the hint about -h after it; the
    // same -x in the table above gives the bare message.
    EXPECT_EQ(testsupport::runShell(program + " --logs work -x e0103", dir.path()),
              (testsupport::ShellResult{common::usageErrorStatus, "",
                                        "fiducialscore: unknown option \"-x\" (fiducialscore -h "
                                        "shows the options)\n"}));
    // Compared with scoreHelpText itself, so that rewording the help needs no change here.
    EXPECT_EQ(testsupport::runShell(program + " -h", dir.path()),
              (testsupport::ShellResult{common::successStatus, bench::scoreHelpText, ""}));
}

}  // namespace
