// The rule by which stana and stlog read the beat file: slot 2 is a beat,
// measured against the isoline of the slot 1 read last (which holds until a
// later one replaces it), and slot 4 is the annotation code of the beat read
// last. Every other slot is skipped.
#pragma once

#include <cstdint>
#include <istream>
#include <limits>

namespace beatformat {

// How far the reading of one file has come. Kept by the caller, so that a
// file may be read in pieces that each end where a beat's line ends.
struct BeatReading {
    std::int64_t position = 0;  // the next entry's position in the file, from 0
    // No entry at or past this position is read: the file ends there.
    std::int64_t endPosition = std::numeric_limits<std::int64_t>::max();
    float isoline = 0;       // the last slot 1 read; 0 before the first
    std::int64_t beats = 0;  // the slot 2 entries read
};

enum class StepKind {
    beat,        // a slot 2: beatNumber, sample and isoline hold it
    code,        // a slot 4 of 0 to largestCode after a beat: code holds it
    end,         // only white space was left, or endPosition was reached
    notANumber,  // the entry at position is not a number; the reading stays there
    unreadable,  // the text cannot be read (a folder opened as a file, an I/O error)
};

struct BeatStep {
    StepKind kind = StepKind::end;
    std::int64_t position = 0;    // the entry's: the beat's sample, the code, or the failing one
    std::int64_t beatNumber = 0;  // a beat's place among the beats read, from 1
    float sample = 0;             // single precision, as every number of the file is read
    float isoline = 0;
    int code = 0;
};

// Reads entries up to the next beat or code, or to what ends the reading.
// Expects a stream in the classic locale.
BeatStep readBeatStep(std::istream& text, BeatReading& reading);

}  // namespace beatformat
