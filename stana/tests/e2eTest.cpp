// Plays the end-to-end cases against the built stana as a user would run it: a
// temporary folder, the real shell, and a fake rdsamp first on the search path
// that logs its arguments and answers from the case's table.
#include "stana/tests/e2eCases.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace stanacases {

// Failure messages name the case rather than dump its bytes.
void PrintTo(const StanaCase& c, std::ostream* out) { *out << c.name; }

}  // namespace stanacases

namespace {

using stanacases::SamplerSetup;
using stanacases::StanaCase;
using testsupport::shellQuote;

std::string fakeSamplerScript(const StanaCase& c, const std::filesystem::path& log) {
    std::string script =
        "#!/bin/sh\n"
        "# Fake rdsamp: logs its arguments, answers from a table.\n"
        "printf '%s\\n' \"$*\" >>" +
        shellQuote(log.string()) +
        "\n"
        "case \"$*\" in\n";
    for (const stanacases::FakeAnswer& answer : c.answers)
        script += shellQuote(answer.arguments) + ") printf '%s' " + shellQuote(answer.answerText) +
                  " ;;\n";
    if (c.otherAnswer) script += "*) printf '%s' " + shellQuote(*c.otherAnswer) + " ;;\n";
    script += "esac\n";
    if (c.samplerFailsWith)
        script += "echo 'rdsamp: cannot find 100.hea in .' >&2; exit " +
                  std::to_string(*c.samplerFailsWith) + "\n";
    return script;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// environment: assignments put before the command, such as "LC_ALL=de_DE.utf8".
void play(const StanaCase& c, const std::string& environment) {
    testsupport::TempDir work;
    testsupport::TempDir tools;  // the fake and its log, outside the folder stana works in
    if (c.beatFile) testsupport::writeFile(work / "100.qrs", *c.beatFile);
    const std::filesystem::path log = tools / "runs.log";
    testsupport::writeFile(log, "");

    std::string searchPath = shellQuote(tools.path().string());
    if (c.sampler != SamplerSetup::missing) {
        testsupport::writeExecutable(tools / "rdsamp", fakeSamplerScript(c, log));
        searchPath += ":\"$PATH\"";
    }
    if (c.sampler == SamplerSetup::answerFileUnopenable) {
        // A folder that cannot be removed: it is not empty.
        std::filesystem::create_directories(work / "temp.txt" / "inside");
    }

    const std::string command = environment + " PATH=" + searchPath + " " + shellQuote(STANA_PATH);
    const testsupport::ShellResult result =
        testsupport::runShell(command, work.path(), c.stdinText);

    EXPECT_EQ(result.out, c.expectedStdout);
    EXPECT_EQ(result.status, c.expectedStatus) << result.err;
    for (const std::string& fragment : c.expectedStderr)
        EXPECT_NE(result.err.find(fragment), std::string::npos)
            << "missing \"" << fragment << "\" in:\n"
            << result.err;
    if (c.expectedStatus == 0 && c.expectedStderr.empty()) {
        EXPECT_EQ(result.err.find("stana:"), std::string::npos) << result.err;
    }
    EXPECT_EQ(result.err.find(stanacases::pausePromptFragment) != std::string::npos, c.pauseRuns)
        << result.err;
    if (c.expectedRuns) {
        EXPECT_EQ(linesOf(testsupport::readFile(log)), *c.expectedRuns);
    }
}

std::string caseName(const ::testing::TestParamInfo<StanaCase>& info) { return info.param.name; }

class StanaEndToEnd : public ::testing::TestWithParam<StanaCase> {};

TEST_P(StanaEndToEnd, OutputStatusAndSamplerRuns) { play(GetParam(), ""); }

INSTANTIATE_TEST_SUITE_P(Cases, StanaEndToEnd, ::testing::ValuesIn(stanacases::stanaCases()),
                         caseName);

// On POSIX a folder opens like a file and fails only when read: it must not
// pass for an empty beat file and a complete run.
TEST(StanaEndToEndFiles, ABeatFileThatCannotBeReadEndsTheRun) {
    testsupport::TempDir work;
    std::filesystem::create_directory(work / "100.qrs");
    const testsupport::ShellResult result =
        testsupport::runShell(shellQuote(STANA_PATH), work.path(), "0.1 0.1 1 75\n");
    EXPECT_EQ(result.out, stanacases::dialoguePrompts);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("!fin1.fail( )"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(stanacases::pausePromptFragment), std::string::npos) << result.err;
}

// An installed locale whose decimal separator is a comma, if there is one.
std::optional<std::string> decimalCommaLocale() {
    testsupport::TempDir scratch;
    const testsupport::ShellResult found = testsupport::runShell(
        "for name in $(locale -a 2>/dev/null); do\n"
        "  case $name in de_DE*|pl_PL*|fr_FR*|it_IT*|es_ES*|nl_NL*|ru_RU*)\n"
        "    if [ \"$(LC_ALL=$name locale decimal_point 2>/dev/null)\" = , ]; then\n"
        "      echo \"$name\"; exit 0\n"
        "    fi;;\n"
        "  esac\n"
        "done",
        scratch.path());
    const std::vector<std::string> lines = linesOf(found.out);
    if (lines.empty()) return std::nullopt;
    return lines.front();
}

class StanaUnderDecimalCommaLocale : public ::testing::TestWithParam<StanaCase> {};

TEST_P(StanaUnderDecimalCommaLocale, GivesTheSameBytes) {
    const std::optional<std::string> locale = decimalCommaLocale();
    if (!locale) GTEST_SKIP() << "no locale with a decimal comma is installed";
    play(GetParam(), "LC_ALL=" + *locale);
}

INSTANTIATE_TEST_SUITE_P(Cases, StanaUnderDecimalCommaLocale,
                         ::testing::ValuesIn(stanacases::stanaCases()), caseName);

}  // namespace
