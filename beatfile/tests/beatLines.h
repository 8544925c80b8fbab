// The beat file's text of whole lists of beats, for tests that compare what
// a writer made with what the beats say. Header only, so that ecgsynth's
// tests write the demo record's beat file the same way.
#pragma once

#include "beatfile/beatRecords.h"

#include <string>
#include <vector>

namespace beatfile::testing {

inline std::string beatLines(const std::vector<BeatRecord>& beats) {
    std::string text;
    for (const BeatRecord& beat : beats) appendBeatRecord(text, beat);
    return text;
}

}  // namespace beatfile::testing
