// One row of the per-beat log: where the isoline, J and ST points of a beat
// were taken, what was measured there and what was decided, plus the stretch
// of signal that the picture draws around a reported beat.
#pragma once

#include "stana/beatDecision.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stlog {

// The screener's own verdict: elevation and depression are reported;
// notBelowBound is an elevation of 4 mm or more; unmeasured a beat with a
// point that has no sample value (outside the record, or invalid).
using Verdict = stana::BeatVerdict;

// "elevation", "depression", "none", "above-4mm" or "unmeasured".
const char* verdictName(Verdict verdict);

// One measurement point (J or ST) of a beat.
struct PointReading {
    double seconds = 0;                  // the point's position as the screener prints it
    std::optional<std::int64_t> sample;  // first sample of the probe window, if its start names one
    std::optional<double> millivolts;    // the amplitude read there, if that sample could be read
};

// Signal 0 around a beat, one entry a sample, from this long before the
// beat to this long after it; an empty entry is an invalid sample.
constexpr double stripBeforeSeconds = 0.2;
constexpr double stripAfterSeconds = 0.4;
struct SignalStrip {
    std::int64_t firstSample = 0;
    std::vector<std::optional<double>> millivolts;
};

struct BeatLogRow {
    std::int64_t beatNumber = 0;  // 1-based position in the beat list
    double beatSample = 0;        // as read from the beat list, in single precision
    double beatSeconds = 0;
    double isolineMillivolts = 0;
    PointReading j;
    PointReading st;
    double meanMillivolts = 0;        // (J + ST) / 2; meaningless when unmeasured
    double deviationMillimetres = 0;  // (mean - isoline) * 10; meaningless when unmeasured
    Verdict verdict = Verdict::unmeasured;
    std::optional<SignalStrip> strip;  // only for the reported beats that the picture draws
};

}  // namespace stlog
