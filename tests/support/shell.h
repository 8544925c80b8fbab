// Runs a command line through /bin/sh in a given folder, as a user at a shell
// would, and captures what it wrote and how it ended.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace testsupport {

struct ShellResult {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;
    std::string err;
};

// A run compared whole with what a case expects, so that a table of cases
// needs one check a case: EXPECT_EQ(run, (ShellResult{1, "", "tool: ...\n"})).
bool operator==(const ShellResult& a, const ShellResult& b);
bool operator!=(const ShellResult& a, const ShellResult& b);
// How GoogleTest shows a run that differs: the status and both streams.
void PrintTo(const ShellResult& result, std::ostream* os);

// stdinText is fed to the command's standard input; the command itself may
// hold redirections, pipes and variable assignments.
ShellResult runShell(const std::string& command, const std::filesystem::path& workDir,
                     const std::string& stdinText = "");

// 'text' quoted for /bin/sh.
std::string shellQuote(const std::string& text);

}  // namespace testsupport
