// Turns a record's annotations into beat records: picks the beats, numbers
// them, and measures each one's isoline and R amplitude on signal 0.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "beatfile/beatRecords.h"
#include "common/result.h"
#include "record/annotation.h"
#include "record/annotationReader.h"

namespace beatfile {

// Signal 0 from firstSample up to (not including) endSample, with
// 0 <= firstSample <= endSample <= the record's length, into excerpt (what it
// held is replaced; one excerpt serves every beat, so its room is kept).
using Signal0Reader = std::function<common::Status(std::int64_t firstSample, std::int64_t endSample,
                                                   SignalExcerpt& excerpt)>;

// The annotations of the record one at a time (such as
// record::RecordAnnotationReader::advance), each valid until the next call;
// nullptr after the last.
using AnnotationSource = std::function<common::Result<const record::PlacedAnnotation*>()>;

struct BeatListRequest {
    double samplesPerSecond = 0.0;
    std::int64_t recordLength = 0;  // samples
    std::int64_t firstSample = 0;   // beats from here ...
    std::int64_t endSample = 0;     // ... up to, not including, this sample
    std::string annotationName;     // such as "100.atr", for messages
};

// One record a beat annotation in [firstSample, endSample), in the order of
// the annotation file, read one annotation at a time. Beat numbers and RR
// intervals count every beat of the file, so a beat keeps its number and its
// interval whatever the stretch asked for; the first beat of the file has an
// interval of 0. A beat whose isoline window holds no valid sample within the
// record is left out. Fails on a beat annotation past the record's end, and on
// a beat before the beat before it (an interval below 0), naming the byte offset
// of its word.
common::Result<std::vector<BeatRecord>> makeBeatList(const AnnotationSource& nextAnnotation,
                                                     const BeatListRequest& request,
                                                     const Signal0Reader& readSignal0);

// The same beats handed to onBeat one at a time as they are measured, so
// that nothing grows with the record's length; fails where makeBeatList does
// (the beats before the fault have been handed out).
using BeatSink = std::function<void(const BeatRecord&)>;
common::Status forEachBeat(const AnnotationSource& nextAnnotation, const BeatListRequest& request,
                           const Signal0Reader& readSignal0, const BeatSink& onBeat);

// What forEachBeat measures on signal 0 for each beat, in millivolts.
struct BeatMeasurement {
    double isolineMillivolts = 0.0;
    double rAmplitudeMillivolts = 0.0;
};

// The isoline and R amplitude of the beat at beatSample (0 <= beatSample <
// the record's length, each call's beat at or after the one before), as
// measureIsoline and rAmplitudeMillivolts give them on signal 0; empty when
// the beat's isoline window holds no valid sample.
using BeatMeter =
    std::function<common::Result<std::optional<BeatMeasurement>>(std::int64_t beatSample)>;

// forEachBeat with the measuring handed to measure: a reader that decodes
// signal 0 its own way measures the same beats.
common::Status forEachMeasuredBeat(const AnnotationSource& nextAnnotation,
                                   const BeatListRequest& request, const BeatMeter& measure,
                                   const BeatSink& onBeat);

// The same for annotations held in memory, read as the file that
// encodeAnnotations writes for them (byte offsets are those of that file).
common::Result<std::vector<BeatRecord>> makeBeatList(
    const std::vector<record::Annotation>& annotations, const BeatListRequest& request,
    const Signal0Reader& readSignal0);

}  // namespace beatfile
