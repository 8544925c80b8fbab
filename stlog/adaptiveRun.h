// The adaptive method over the beats of a record: every beat measured on the
// average beat, its deviation made relative to the record's reference level,
// ST episodes found in the series, and each beat's CSV line written as soon
// as its episode is known.
#pragma once

#include "common/result.h"
#include "record/signalReader.h"
#include "record/stEpisodes.h"
#include "stlog/beatWarnings.h"
#include "stlog/options.h"
#include "stlog/streamedOutput.h"
#include "stlog/svgPicture.h"
#include "stmeasure/adaptiveMeter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stlog {

// The reference level is the median deviation of the beats measured within
// this long from the first of them: the European ST-T Database takes the
// first 30 s of a record.
inline constexpr double referenceSeconds = 30;

struct AdaptiveOutcome {
    std::vector<record::StEpisode> episodes;  // in onset order
    double referenceMillivolts = 0;
    std::optional<PictureData> picture;  // when one is wanted
    AdaptiveTally tally;
};

struct NumberedBeat {
    std::int64_t number = 0;  // position in the record's beat list, from 1
    stmeasure::AnnotatedBeat beat;
};

// beats: those to log, in time order. The CSV goes to csv as it is made;
// pictureSettings choose the strips when a picture is wanted.
common::Result<AdaptiveOutcome> runAdaptive(const Options& options, record::SignalReader& reader,
                                            int signal, const std::vector<NumberedBeat>& beats,
                                            const PictureSettings& pictureSettings,
                                            StreamedOutput& csv);

}  // namespace stlog
