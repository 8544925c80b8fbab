// What differs between Windows and POSIX systems: handing a command line to the
// system command interpreter, and the closing pause.
#pragma once

#include <string>

namespace stana::platform {

// Runs the line through the command interpreter (cmd.exe on Windows, /bin/sh
// elsewhere), which performs its redirections, and waits until it has finished.
// The interpreter's exit status is not looked at.
void runCommandLine(const std::string& commandLine);

// Waits for one key press. Windows: the interpreter's "PAUSE". Elsewhere a
// prompt on the standard error stream, then one key without echo on a terminal
// (its settings restored afterwards) or one character of other input; at the
// end of input it returns at once.
void closingPause();

}  // namespace stana::platform
