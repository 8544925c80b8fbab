// A tool's line on standard error, written by one call so that lines of
// programs sharing the stream do not interleave.
#include "common/toolFailure.h"

#include "common/exitStatus.h"

#include <cstdio>

namespace common {

std::string toolLine(std::string_view toolName, std::string_view text) {
    std::string line;
    line.reserve(toolName.size() + text.size() + 3);
    line.append(toolName);
    line.append(": ");
    line.append(text);
    line.push_back('\n');
    return line;
}

void reportLine(std::string_view toolName, std::string_view text) {
    // What the tool wrote on standard output comes first, as iostreams' tie
    // of std::cerr to std::cout would have it: where both streams go to one
    // file, the line stands after the output that led to it.
    std::fflush(stdout);
    const std::string line = toolLine(toolName, text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

int reportFailure(std::string_view toolName, std::string_view message, int status) {
    reportLine(toolName, message);
    return status;
}

int reportUsageError(std::string_view toolName, std::string_view message) {
    std::string line(message);
    line.append(" (");
    line.append(toolName);
    line.append(" -h shows the options)");
    return reportFailure(toolName, line, usageErrorStatus);
}

int reportFailure(std::string_view toolName, const Failure& failed) {
    if (failed.kind == FailureKind::usage) return reportUsageError(toolName, failed.message);
    return reportFailure(toolName, failed.message, dataErrorStatus);
}

}  // namespace common
