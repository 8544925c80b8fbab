#include "tests/support/shell.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <sys/wait.h>

namespace testsupport {

bool operator==(const ShellResult& a, const ShellResult& b) {
    return a.status == b.status && a.out == b.out && a.err == b.err;
}

bool operator!=(const ShellResult& a, const ShellResult& b) { return !(a == b); }

void PrintTo(const ShellResult& result, std::ostream* os) {
    *os << "status " << result.status << ", out " << ::testing::PrintToString(result.out)
        << ", err " << ::testing::PrintToString(result.err);
}

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

ShellResult runShell(const std::string& command, const std::filesystem::path& workDir,
                     const std::string& stdinText) {
    // The captured streams live outside workDir so that they never show up
    // among the files a program under test reads or writes.
    TempDir capture;
    writeFile(capture / "stdin", stdinText);
    const std::string line = "cd " + shellQuote(workDir.string()) + " && { " + command + "\n} <" +
                             shellQuote((capture / "stdin").string()) + " >" +
                             shellQuote((capture / "stdout").string()) + " 2>" +
                             shellQuote((capture / "stderr").string());
    const int raw = std::system(line.c_str());
    ShellResult result;
    if (raw != -1 && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    else if (raw != -1 && WIFSIGNALED(raw))
        result.status = 128 + WTERMSIG(raw);
    result.out = readFile(capture / "stdout");
    result.err = readFile(capture / "stderr");
    return result;
}

}  // namespace testsupport
