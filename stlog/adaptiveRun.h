// The adaptive method over the beats of a record, on one signal or several:
// the method (stmeasure/adaptiveMethod.h) measures, refers and decides; here
// each row's CSV line is written as it leaves, and the pictures' trends and
// the warnings' counts are gathered.
#pragma once

#include "common/result.h"
#include "record/signalReader.h"
#include "record/stEpisodes.h"
#include "stlog/adaptiveBeats.h"
#include "stlog/beatWarnings.h"
#include "stlog/options.h"
#include "stlog/streamedOutput.h"
#include "stlog/svgPicture.h"
#include "stmeasure/adaptiveMeter.h"
#include "stmeasure/meterThreads.h"

#include <cstdint>
#include <vector>

namespace stlog {

// One signal's share of the outcome.
struct SignalOutcome {
    PictureData picture;  // when one is wanted
    AdaptiveTally tally;
};

struct AdaptiveOutcome {
    std::vector<record::StEpisode> episodes;  // every signal's, in onset order
    std::vector<SignalOutcome> signals;       // in the order of the signals measured
};

// beats: those to log, checked by checkAdaptiveBeats, which found beatCount
// of them; signals: those to measure, each once.
// The CSV goes to csv as it is made (with a signal column when there are
// several signals); pictureSettings, one a signal, choose the strips when a
// picture is wanted. openReader opens the record again for each signal's
// thread when there are several.
common::Result<AdaptiveOutcome> runAdaptive(const Options& options, record::SignalReader& reader,
                                            const stmeasure::ReaderOpener& openReader,
                                            const std::vector<int>& signals, const BeatList& beats,
                                            std::size_t beatCount,
                                            const std::vector<PictureSettings>& pictureSettings,
                                            StreamedOutput& csv);

}  // namespace stlog
