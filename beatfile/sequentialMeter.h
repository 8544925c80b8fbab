// Measures beats on signal 0 decoded straight from its file
// (record::SequentialSignal): the same numbers as forEachBeat's measuring
// through SignalReader, without its layers of checks, copies and optional
// values per sample. For the common record (one sample a frame, no skew, a
// format of whole groups, one segment); every other goes the general way.
#pragma once

#include "beatfile/beatList.h"
#include "beatfile/beatRecords.h"
#include "common/result.h"
#include "record/physicalTable.h"
#include "record/sequentialSignal.h"
#include "record/signalReader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace beatfile {

class SequentialBeatMeter {
public:
    // What forEachMeasuredBeat hands its meter (BeatMeter): the beats at or
    // after the one before, each within the record.
    common::Result<std::optional<BeatMeasurement>> measure(std::int64_t beatSample);

private:
    friend std::optional<SequentialBeatMeter> openSequentialBeatMeter(
        const record::SignalReader& reader, double samplesPerSecond);
    SequentialBeatMeter(record::SequentialSignal signal, const record::SignalSpec& signal0,
                        double samplesPerSecond);

    // The isoline of the first count samples of window_, reordering them.
    std::optional<double> medianOfDigital(std::size_t count);

    record::SequentialSignal signal_;
    record::PhysicalTable toMillivolts_;
    SampleRange windowOfSample0_;  // isolineWindow(0): a beat's window is this moved to the beat
    std::vector<int> window_;      // the digital samples of a beat's isoline window
};

// A meter for signal 0 of the reader's record when its layout is plain
// (SignalReader::plainLayout) and its file holds every sample of the record,
// so that no read the general way would fail; empty otherwise, and when the
// file cannot be opened again (the general way then reads it). Windows are
// those of isolineWindow at samplesPerSecond.
std::optional<SequentialBeatMeter> openSequentialBeatMeter(const record::SignalReader& reader,
                                                           double samplesPerSecond);

}  // namespace beatfile
