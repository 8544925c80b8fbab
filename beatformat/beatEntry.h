// One entry of the beat file (see beatformat/beatSlots.h): a number, the end
// of the text, or what stops the reading there.
#pragma once

#include <istream>

namespace beatformat {

enum class EntryKind {
    number,      // value holds it
    end,         // only white space was left
    notANumber,  // the entry at the stream's position is not a number
    unreadable,  // reading failed: the file is not a text that can be read (a folder, an I/O error)
};

struct BeatEntry {
    EntryKind kind = EntryKind::end;
    float value = 0;  // single precision, as the file's numbers are read
};

// False when something other than a regular file or a folder stands under the
// name (a FIFO, a device): opening it could wait for ever. A folder is left to
// the reading, which fails on it; a missing file to the opening.
bool mayOpenBeatFile(const char* name);

// Reads the next entry as an input stream reads a floating value. A number
// that runs into the end of the text is still a number. Expects a stream in
// the classic locale.
BeatEntry readBeatEntry(std::istream& beats);

}  // namespace beatformat
