// The files of a demo record, made through the record library's and the beat
// file's writers, and put into a folder all or nothing (recordOutput.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "ecgsynth/synthOptions.h"
#include "ecgsynth/demo/synthesis.h"
#include "beatfile/beatRecords.h"
#include "record/annotation.h"
#include "record/header.h"

namespace ecgsynth {

// The header fields that do not depend on the samples.
record::RecordHeader demoHeaderFields(const SynthOptions& options);

// "sample,st_mv" and a line for every beat.
std::string truthText(const std::vector<Beat>& beats);

// The beat file's line of a beat, its numbers from signal 0 as written:
// signal0[i] is sample firstSample + i, from the beat's isoline window on.
beatfile::BeatRecord beatLine(const record::RecordHeader& header, const Beat& beat,
                              std::int64_t firstSample, const std::vector<int>& signal0);

// NAME.atr's annotations: a normal beat at each R peak.
std::vector<record::Annotation> beatAnnotations(const std::vector<Beat>& beats);

// Writes the record and its companions (NAME.atr, NAME.qrs, NAME.truth.csv)
// into folder (made if missing), a block of blockSamples at a time so that
// memory does not grow with the record's length. All of them are first
// written into a scratch folder inside it and moved to their names only when
// every one is complete, the header last, in place of an older record of that
// name (see writeStreamedRecord); on a failure nothing of this run is left
// behind. Gives the number of beats.
inline constexpr std::int64_t defaultBlockSamples = 1 << 16;
common::Result<std::size_t> writeDemoRecord(const std::string& folder, const SynthOptions& options,
                                            std::int64_t blockSamples = defaultBlockSamples);

}  // namespace ecgsynth
