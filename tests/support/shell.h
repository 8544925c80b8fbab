// Runs a command line through /bin/sh in a given folder, as a user at a shell
// would, and captures what it wrote and how it ended.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

struct ShellResult {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;
    std::string err;
};

// stdinText is fed to the command's standard input; the command itself may
// hold redirections, pipes and variable assignments.
ShellResult runShell(const std::string& command, const std::filesystem::path& workDir,
                     const std::string& stdinText = "");

// 'text' quoted for /bin/sh.
std::string shellQuote(const std::string& text);

}  // namespace testsupport
