// The timing rules of the J and ST points. The order of every floating-point
// operation is part of the rule: results must agree to the bit wherever they
// are computed.
#include "stana/stPoints.h"

#include <cmath>

namespace stana {

namespace {

constexpr double baseDistanceMilliseconds = 40;
constexpr double millisecondsPerSecond = 1000;
constexpr double windowLeadSeconds = 0.001;   // the window opens 1 ms before the point
constexpr double windowTrailSeconds = 0.002;  // and closes 2 ms after it

struct PointTiming {
    double slopeFactor;             // k in the stretched distance
    double fixedWindowFromSeconds;  // after the beat, heart rate 0
    double fixedWindowToSeconds;
    double fixedPositionSeconds;  // printed distance after the beat, heart rate 0
};

PointTiming timingOf(PointKind kind) {
    switch (kind) {
        case PointKind::J: return {0.948, 0.044, 0.047, 0.045};
        case PointKind::ST: break;
    }
    return {2.21, 0.059, 0.062, 0.06};
}

// Exactly 0 selects the fixed timing; every other value, not-a-number included,
// stretches with the square root of the rate.
bool usesFixedTiming(double heartRate) { return heartRate == 0; }

double beatTimeSeconds(double beatSample) { return beatSample * secondsPerSample; }

}  // namespace

double pointOffset(PointKind kind, double heartRate) {
    return (std::sqrt(heartRate) * timingOf(kind).slopeFactor + baseDistanceMilliseconds) /
           millisecondsPerSecond;
}

ExactProbeWindow exactProbeWindow(PointKind kind, double beatSample, double heartRate) {
    const double beatTime = beatTimeSeconds(beatSample);
    double fromSeconds = 0;
    double toSeconds = 0;
    if (usesFixedTiming(heartRate)) {
        const PointTiming timing = timingOf(kind);
        fromSeconds = beatTime + timing.fixedWindowFromSeconds;
        toSeconds = beatTime + timing.fixedWindowToSeconds;
    } else {
        const double offset = pointOffset(kind, heartRate);
        fromSeconds = (offset + beatTime) - windowLeadSeconds;
        toSeconds = (offset + beatTime) + windowTrailSeconds;
    }
    return {fromSeconds, toSeconds};
}

ProbeWindow probeWindow(PointKind kind, double beatSample, double heartRate) {
    const ExactProbeWindow window = exactProbeWindow(kind, beatSample, heartRate);
    return {static_cast<float>(window.fromSeconds), static_cast<float>(window.toSeconds)};
}

double pointPosition(PointKind kind, double beatSample, double heartRate) {
    const double beatTime = beatTimeSeconds(beatSample);
    if (usesFixedTiming(heartRate)) return beatTime + timingOf(kind).fixedPositionSeconds;
    return pointOffset(kind, heartRate) + beatTime;
}

const char* pointName(PointKind kind) { return kind == PointKind::J ? "J" : "ST"; }

}  // namespace stana
