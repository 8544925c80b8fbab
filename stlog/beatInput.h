// The beats to log: a beat file read by the screener's own rule
// (beatformat/beatReading.h), but to its end.
#pragma once

#include "beatformat/beatReading.h"
#include "common/result.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace stlog {

struct LoggedBeat {
    std::int64_t number = 0;  // position in the beat list, from 1
    float sample = 0;         // slot 2, in single precision as the screener reads it
    float isoline = 0;        // slot 1 of the same record, mV; 0 before the first slot 1
    int code = 0;             // slot 4: the annotation code that beatfile writes there
};

// Every beat of the text, with no bound on the count. An entry that is not a
// number fails, naming sourceName and the entry's position: "100.qrs: entry 8
// is not a number". Expects a stream in the classic locale.
common::Result<std::vector<LoggedBeat>> readBeatList(std::istream& text,
                                                     const std::string& sourceName);

// The beats of one piece of a beat list added to beats, for a list read in
// pieces that end where a beat's line ends: reading carries the position
// (for messages) and the isoline from one piece to the next. The entries the
// piece held.
common::Result<std::int64_t> readBeatListPiece(std::istream& text, const std::string& sourceName,
                                               beatformat::BeatReading& reading,
                                               std::vector<LoggedBeat>& beats);

}  // namespace stlog
