// The README's two commands, read out of the README itself so that they
// cannot drift from what works. The demo command runs on a copy of the
// sources as a fresh clone has them (the files git tracks, or would track),
// with the README's example settings on its standard input, and must show
// what the README says it shows. The test command is what CI runs: running it
// here would run this very test again, so CI's script must hold it verbatim.
//
// The copy lives in the build tree and keeps its build-demo/ between runs, so
// that only the first run builds everything (some 20 s); later runs rebuild
// what changed. The demo runs stana: the Wine suite leaves this file out.

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::runShell;
using testsupport::shellQuote;

const std::filesystem::path sourceDir = STANA_SOURCE_DIR;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        all.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return all;
}

// The indented code blocks of the README section whose heading starts with
// 'heading', each as its lines without the indent.
std::vector<std::vector<std::string>> codeBlocks(const std::string& readme,
                                                 const std::string& heading) {
    std::vector<std::vector<std::string>> blocks;
    bool inSection = false;
    bool inBlock = false;
    for (const std::string& line : lines(readme)) {
        if (line.compare(0, 3, "## ") == 0) {
            inSection = line.compare(3, heading.size(), heading) == 0;
            inBlock = false;
            continue;
        }
        if (!inSection) continue;
        const bool code = line.compare(0, 4, "    ") == 0;
        if (code && !inBlock) blocks.emplace_back();
        if (code) blocks.back().push_back(line.substr(4));
        inBlock = code || (inBlock && line.empty());
    }
    return blocks;
}

std::string readme() { return testsupport::readFile(sourceDir / "README.md"); }

TEST(ReadmeCommands, CiRunsTheReadmesTestCommand) {
    const auto blocks = codeBlocks(readme(), "Run the tests");
    ASSERT_FALSE(blocks.empty()) << "README.md has no command under \"## Run the tests\"";
    ASSERT_EQ(blocks.front().size(), 1u);
    const std::string command = blocks.front().front();
    EXPECT_NE(command.find("ctest"), std::string::npos) << command;
    bool found = false;
    for (const std::string& line : lines(testsupport::readFile(sourceDir / ".ci" / "run")))
        found = found || line == command;
    EXPECT_TRUE(found) << ".ci/run does not run the README's test command: " << command;
}

TEST(ReadmeCommands, TheDemoRunsOnAFreshCopyAndShowsWhatTheReadmeShows) {
    const auto blocks = codeBlocks(readme(), "Try it");
    ASSERT_GE(blocks.size(), 2u) << "README.md: the demo's command and what it shows";
    ASSERT_EQ(blocks[0].size(), 1u);
    const std::string command = blocks[0].front();
    const std::vector<std::string>& shown = blocks[1];

    // The settings the README types: what follows the first prompt.
    const std::string firstPrompt = "podaj graniczne uniesienie [mV]: ";
    std::string settings;
    for (const std::string& line : shown)
        if (line.compare(0, firstPrompt.size(), firstPrompt) == 0)
            settings = line.substr(firstPrompt.size());
    ASSERT_FALSE(settings.empty()) << "README.md shows no settings typed at the first prompt";

    // The sources as a clone has them, over the copy of the last run.
    const std::string clone = shellQuote(README_CLONE_DIR);
    const std::string source = shellQuote(sourceDir.string());
    const std::string copy = "set -e; mkdir -p " + clone + "; find " + clone +
                             " -mindepth 1 -maxdepth 1 ! -name build-demo -exec rm -rf {} +; "
                             "if git -C " +
                             source +
                             " rev-parse --is-inside-work-tree >/dev/null 2>&1; then "
                             "git -C " +
                             source +
                             " ls-files -z -c -o --exclude-standard | "
                             "tar -C " +
                             source + " --null --ignore-failed-read -T - -cf - | tar -C " + clone +
                             " -xf -; "
                             "else tar -C " +
                             source +
                             " --exclude='./build*' --exclude=./out --exclude=./demo-run "
                             "--exclude=./records --exclude=./scratch -cf - . | tar -C " +
                             clone + " -xf -; fi";
    const auto copied = runShell(copy, ".");
    ASSERT_EQ(copied.status, 0) << copied.err;

    const auto run = runShell(command, README_CLONE_DIR, settings + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    // Every line the README shows, but the elision and the line where the
    // terminal echoes what was typed, appears in this order.
    const std::string output = run.out;
    std::size_t at = 0;
    for (const std::string& line : shown) {
        if (line == "..." || line.find(settings) != std::string::npos) continue;
        SCOPED_TRACE(line);
        const std::size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << output;
        at = found + line.size();
    }
    // As many reports as the README's "It reports the N beats" says.
    const std::string said = "It reports the ";
    const std::string text = readme();
    const std::size_t saidAt = text.find(said);
    ASSERT_NE(saidAt, std::string::npos) << "README.md no longer says how many beats it reports";
    const std::size_t promised = std::stoul(text.substr(saidAt + said.size()));
    std::size_t reports = 0;
    for (const std::string& line : lines(output))
        if (line.compare(0, 11, "Uniesienie ") == 0 || line.compare(0, 10, "Obnizenie:") == 0)
            ++reports;
    EXPECT_EQ(reports, promised);
}

}  // namespace
