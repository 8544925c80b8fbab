// The fixed layout of the ambulatory profile's record, as in the European
// ST-T Database: 250 samples per second, two signals, format 212, gain 200
// per mV, 12-bit samples around 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ecgsynth::ambulatory {

inline constexpr double samplesPerSecond = 250.0;
inline constexpr double adcGainPerMv = 200.0;
inline constexpr int adcResolutionBits = 12;
inline constexpr int adcZero = 0;  // also the baseline: 0 mV
inline constexpr int adcMin = -(1 << (adcResolutionBits - 1));
inline constexpr int adcMax = (1 << (adcResolutionBits - 1)) - 1;
inline constexpr std::size_t signalCount = 2;
inline constexpr const char* signalDescriptions[signalCount] = {"MLIII", "V4"};

inline constexpr std::int64_t defaultLengthSamples = 450000;  // 30 minutes
inline constexpr std::int64_t maxLengthSamples = 24 * 60 * 60 * 250;

// Background noise as measured in the PR segments of the European ST-T
// records (0.003 to 0.010 mV); respiratory wander up to 0.3 mV.
inline constexpr double defaultNoiseMv = 0.006;
inline constexpr double defaultWanderMv = 0.3;

// The truth's ST points after J.
inline constexpr double st60Seconds = 0.060;
inline constexpr double st80Seconds = 0.080;

}  // namespace ecgsynth::ambulatory
