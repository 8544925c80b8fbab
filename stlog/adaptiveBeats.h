// The beats the adaptive method measures, read from the beat list as they are
// needed rather than held: a day's list is megabytes. The method averages the
// latest beats and decides episodes as time goes on, so a list out of time
// order, measured as if it were in order, would make every number wrong: it
// is refused, and since the log is written as it is made, that takes a pass
// over the whole list before the one that measures.
#pragma once

#include "common/result.h"
#include "stlog/beatStretch.h"
#include "stmeasure/adaptiveMeter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stlog {

struct NumberedBeat {
    std::int64_t number = 0;  // position in the record's beat list, from 1
    stmeasure::AnnotatedBeat beat;
};

// Where the beats come from: a beat file (-q), or the record's annotations.
struct BeatList {
    std::optional<std::string> beatFile;
    std::string recordName;
    std::string annotator;
    std::vector<std::string> searchFolders;
    double samplesPerSecond = 0;  // the record's
    Stretch stretch;
};

// RECORD.ANNOTATOR or the beat file, as messages name the list.
std::string beatListName(const BeatList& list);

// One pass over the list: visit is given each beat in the stretch, in the
// list's order, with its type and its number in the whole list; the first
// failure it returns ends the pass. Fails as the list's reading does: a file
// that cannot be read, an entry of a beat file that is no number (anywhere in
// it, before any other failure), a beat beyond the samples of any record.
// The order is not looked at.
common::Status readAdaptiveBeats(const BeatList& list,
                                 const std::function<common::Status(const NumberedBeat&)>& visit);

// The refusal of later, the beat read after earlier, when it lies before it;
// success when they are in time order or there is no earlier.
common::Status inTimeOrder(const BeatList& list, const std::optional<NumberedBeat>& earlier,
                           const NumberedBeat& later);

// The first pass: how many beats the stretch holds, or the failure of the
// list's reading, or else its refusal when a beat of the stretch lies before
// the one before it.
common::Result<std::size_t> checkAdaptiveBeats(const BeatList& list);

}  // namespace stlog
