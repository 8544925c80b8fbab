// How a tool's main turns a failure into its one line on standard error and
// its exit status. Only mains call these: libraries report through Result
// and Status and never print.
#pragma once

#include "common/result.h"

#include <string>
#include <string_view>

namespace common {

// "toolName: text" and the newline: every line a tool writes on standard error.
std::string toolLine(std::string_view toolName, std::string_view text);

// Writes toolLine(toolName, text) on standard error in one piece, after
// flushing standard output (a failed flush stays in ferror(stdout)).
void reportLine(std::string_view toolName, std::string_view text);

// Writes the failure's line and gives back status, for `return reportFailure(...);`.
int reportFailure(std::string_view toolName, std::string_view message, int status);

// A mistake on the command line: its line, ending as every tool's does with
// where the options are told ("(rdsamp -h shows the options)"), and
// usageErrorStatus.
int reportUsageError(std::string_view toolName, std::string_view message);

// A library's failure: as reportUsageError for a usage failure, else its line
// and dataErrorStatus.
int reportFailure(std::string_view toolName, const Failure& failed);

}  // namespace common
