// What differs between Windows and POSIX systems: handing a command line to the
// system command interpreter, removing the scratch file, the folder's lock, and
// the closing pause.
#pragma once

#include <string>

namespace stana::platform {

enum class CommandEnd {
    exited,       // the interpreter ended by itself; exitStatus holds its status
    notFound,     // the interpreter could not find the program
    interrupted,  // the program or the interpreter was ended by Ctrl-C (SIGINT) or SIGQUIT
};

struct CommandResult {
    CommandEnd end = CommandEnd::exited;
    int exitStatus = 0;
};

// Runs the line through the command interpreter (cmd.exe on Windows, /bin/sh
// elsewhere), which performs its redirections, and waits until it has finished.
CommandResult runCommandLine(const std::string& commandLine);

// Removes the file, or the link, of that name. True when nothing of that name
// is left; false when something stands there that could not be removed (a
// folder, a file in a folder without write permission).
bool removeFileIfPresent(const char* name);

enum class LockOutcome {
    acquired,       // held until the process ends, however it ends
    heldElsewhere,  // another process holds it
    unavailable,    // no lock can be taken here (the folder is read-only, no locks on this file
                    // system)
};

// Takes the exclusive lock on the file of that name in the current folder,
// creating the file if it is missing. The file stays; the lock goes with the process.
LockOutcome lockFolder(const char* lockFileName);

// Waits for one key press. Windows: the interpreter's "PAUSE". Elsewhere a
// prompt on the standard error stream, then one key without echo on a terminal
// (its settings restored afterwards) or one character of other input; at the
// end of input it returns at once.
void closingPause();

}  // namespace stana::platform
