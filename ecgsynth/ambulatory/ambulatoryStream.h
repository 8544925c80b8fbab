// The samples of an ambulatory record, made a block at a time: the beats'
// waves and the baseline (breathing, drift, electrode motion) make the clean
// signal that the truth file describes; background and muscle noise come on
// top before the rounding to converter units.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "ecgsynth/ambulatory/ambulatoryPlan.h"

namespace ecgsynth::ambulatory {

struct AmbulatoryStream {
    AmbulatoryPlan plan;
    double noiseMv = defaultNoiseMv;
    std::mt19937_64 noise[signalCount];
    std::mt19937_64 muscle;
    double lastWhite[signalCount] = {0.0, 0.0};  // the noise is the mean of two draws
    double breathingPhase = 0.0;                 // in breaths
    double motionMv[signalCount] = {0.0, 0.0};
    std::size_t firstBeat = 0;  // beats before it are over
    std::size_t nextMotionStep = 0;
    std::size_t firstBurst = 0;
    std::int64_t nextSample = 0;
};

struct AmbulatoryBlock {
    std::int64_t firstSample = 0;
    std::vector<double> cleanMv[signalCount];  // without noise
    // The beats' waves alone: the clean signal without wander, drift and
    // motion steps, which are no part of the heart's ST deviation.
    std::vector<double> wavesMv[signalCount];
    std::vector<std::vector<int>> adc;  // [signal][sample], as written
};

AmbulatoryStream startStream(const SynthOptions& options, const Parts& parts = Parts{});

// The next count samples (fewer at the record's end).
AmbulatoryBlock nextBlock(AmbulatoryStream& stream, std::int64_t count);

// mV to converter units: rounded to the nearest unit and held in range.
int toAdc(double mv);

}  // namespace ecgsynth::ambulatory
