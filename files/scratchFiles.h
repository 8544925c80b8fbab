// The scratch files that FileReplacement writes beside the files it
// replaces, kept track of so that none outlives its run: those of this
// process are removed when it is ended by SIGINT, SIGTERM or SIGHUP, and
// those that a process killed outright (SIGKILL, a crash) left behind are
// removed by the next run that writes the same file. A scratch file's name
// holds its process's id for that: FILE.tmpPID-N.
#pragma once

#include <string>

namespace files::scratchFiles {

// FILE.tmpPID-N for this process and this number.
std::string scratchName(const std::string& file, unsigned long long number);

// Registers path for removal should a signal end the process (installing the
// handlers the first time); a slot for forget(), or -1 when the table is full
// or the path too long (the file is then removed only by its owner).
int remember(const std::string& path);
void forget(int slot);

// Removes FILE.tmpPID-N files beside file whose process no longer runs; those
// of a live process, and names of any other shape, are left alone.
void removeStale(const std::string& file);

}  // namespace files::scratchFiles
