// Everything about an ambulatory record that is drawn before its samples:
// each lead's waves, the beats with their timing, the ST episodes, the ST
// changes that are not ischaemia, and the artefacts (electrode motion steps
// and bursts of muscle noise).
#pragma once

#include <cstdint>
#include <vector>

#include "ecgsynth/ambulatory/ambulatoryBeat.h"
#include "ecgsynth/ambulatory/ambulatoryEpisodes.h"
#include "ecgsynth/ambulatory/ambulatoryEvents.h"
#include "ecgsynth/ambulatory/ambulatoryLayout.h"
#include "ecgsynth/smoothCurve.h"
#include "ecgsynth/synthOptions.h"

namespace ecgsynth::ambulatory {

// An electrode moves: the baseline jumps and creeps back.
struct MotionStep {
    std::int64_t sample = 0;
    double stepMv[signalCount] = {0.0, 0.0};
    double keptPerSample = 0.99;  // the share of the step still there one sample later
};

// A stretch of muscle noise that swells and fades.
struct MuscleBurst {
    std::int64_t firstSample = 0;
    std::int64_t lastSample = 0;
    double sdMv[signalCount] = {0.0, 0.0};
};

// The baseline of each lead: breathing (one rhythm, a share in each lead) and
// a slow drift.
struct Baseline {
    double breathingMv[signalCount] = {0.0, 0.0};  // signed, the largest swing
    double breathsPerSecond = 0.25;
    SmoothCurve breathingRate;   // changes the rate a little
    SmoothCurve breathingDepth;  // and the depth
    double driftMv[signalCount] = {0.0, 0.0};
    SmoothCurve drift[signalCount];
};

struct AmbulatoryPlan {
    std::int64_t lengthSamples = 0;
    LeadForm leads[signalCount];
    std::vector<PlantedEpisode> episodes;
    std::vector<OtherEvent> otherEvents;
    StDrift stDrift;
    std::vector<AmbulatoryBeat> beats;
    std::vector<MotionStep> motionSteps;
    std::vector<MuscleBurst> muscleBursts;
    Baseline baseline;
};

// Which of the record's parts to make; tests switch some off to look at the
// others alone.
struct Parts {
    bool motionSteps = true;
    bool muscleBursts = true;
    bool stDrift = true;
    bool otherEvents = true;
};

AmbulatoryPlan planRecord(const SynthOptions& options, const Parts& parts = Parts{});

// The sample interval in seconds, the QRS widths' bounds.
inline constexpr double minQrsSeconds = 0.070;
inline constexpr double maxQrsSeconds = 0.120;
inline constexpr double ectopicQrsSeconds[2] = {0.130, 0.160};

}  // namespace ecgsynth::ambulatory
