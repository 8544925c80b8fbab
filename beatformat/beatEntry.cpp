// Reading the beat file one entry at a time, telling its end from an entry
// that is not a number.
#include "beatformat/beatEntry.h"

#include <filesystem>
#include <system_error>

namespace beatformat {

bool mayOpenBeatFile(const char* name) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status) ||
           std::filesystem::is_directory(status);
}

BeatEntry readBeatEntry(std::istream& beats) {
    // Skipping the white space first tells a file that merely ends in a line
    // break from one whose last entry is broken, such as a lone "-".
    beats >> std::ws;
    // A failing read is no end of the file: a folder opened as a file would
    // otherwise pass for an empty beat file.
    if (beats.bad()) return {EntryKind::unreadable, 0};
    if (beats.eof() || beats.fail()) return {EntryKind::end, 0};
    float value = 0;
    if (!(beats >> value)) return {beats.bad() ? EntryKind::unreadable : EntryKind::notANumber, 0};
    return {EntryKind::number, value};
}

}  // namespace beatformat
