// The whole synthetic record in converter units: the beats, their P-QRS-T
// waves in both signals, baseline wander and noise, rounded to 11-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ecgsynth/beatTiming.h"
#include "ecgsynth/synthOptions.h"
#include "ecgsynth/waveModel.h"

namespace ecgsynth {

struct SignalSpec {
    const char* description;
    LeadShape shape;
};

// Signal 0 carries the planted ST deviations that the truth file lists.
inline constexpr SignalSpec demoSignals[] = {
    {"MLII", mliiShape},
    {"V5", v5Shape},
};
inline constexpr std::size_t demoSignalCount = sizeof(demoSignals) / sizeof(demoSignals[0]);

struct SynthRecord {
    std::vector<Beat> beats;
    std::vector<std::vector<int>> adcSamples;  // [signal][sample], converter units
};

// The sum of the beats' waves alone, in mV, for samples 0 to lengthSamples - 1.
std::vector<double> cleanSignalMv(const std::vector<Beat>& beats, const LeadShape& lead,
                                  std::int64_t lengthSamples);

// mV to converter units: rounded to the nearest unit and held inside the
// converter's range.
int toAdc(double mv);

SynthRecord synthesize(const SynthOptions& options);

}  // namespace ecgsynth
