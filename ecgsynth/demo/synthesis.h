// The whole synthetic record in converter units: the beats, their P-QRS-T
// waves in both signals, baseline wander and noise, rounded to 11-bit samples.
// The samples are made a block at a time, so a record of any length needs
// only the memory of one block; the blocks join into the same samples as one
// made whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "ecgsynth/demo/beatTiming.h"
#include "ecgsynth/smoothCurve.h"
#include "ecgsynth/synthOptions.h"
#include "ecgsynth/demo/waveModel.h"

namespace ecgsynth {

// One signal of the demo record: its name in the header and the shape of its waves.
struct DemoLead {
    const char* description;
    LeadShape shape;
};

// Signal 0 carries the planted ST deviations that the truth file lists.
inline constexpr DemoLead demoSignals[] = {
    {"MLII", mliiShape},
    {"V5", v5Shape},
};
inline constexpr std::size_t demoSignalCount = sizeof(demoSignals) / sizeof(demoSignals[0]);

// Adds the waves of the beats from firstBeat on to mv, whose entry i is
// sample firstSample + i, beat after beat. Returns the first beat that may
// still reach a sample after the block.
std::size_t addBeatWaves(const std::vector<Beat>& beats, std::size_t firstBeat,
                         const LeadShape& lead, std::int64_t firstSample, std::vector<double>& mv);

// mV to converter units: rounded to the nearest unit and held inside the
// converter's range.
int toAdc(double mv);

// Where the making of the demo record stands: its beats, each signal's
// wander and noise generator, and the next sample to make.
struct DemoStream {
    SynthOptions options;
    std::vector<Beat> beats;
    std::vector<SmoothCurve> wander;     // one per signal
    std::vector<std::mt19937_64> noise;  // one per signal
    std::vector<std::size_t> firstBeat;  // per signal: beats before it are over
    std::int64_t nextSample = 0;
};

DemoStream startDemoStream(const SynthOptions& options);

// The next count samples of each signal (fewer at the record's end).
std::vector<std::vector<int>> nextDemoBlock(DemoStream& stream, std::int64_t count);

}  // namespace ecgsynth
