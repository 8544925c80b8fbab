// The fixed layout of the demo record: sampling rate and analogue-to-digital
// converter, as in the MIT-BIH recordings that the screener was made for.
#pragma once

#include <cstdint>

namespace ecgsynth {

inline constexpr double samplesPerSecond = 360.0;
inline constexpr double adcGainPerMv = 200.0;  // converter units per millivolt
inline constexpr int adcZero = 1024;           // also the baseline: 0 mV
inline constexpr int adcResolutionBits = 11;
inline constexpr int adcMin = 0;
inline constexpr int adcMax = (1 << adcResolutionBits) - 1;

inline constexpr std::int64_t defaultLengthSamples = 648000;  // 30 minutes
// One day. The whole record is made in memory: a day takes about 0.8 GB.
inline constexpr std::int64_t maxLengthSamples = 24 * 60 * 60 * 360;

}  // namespace ecgsynth
