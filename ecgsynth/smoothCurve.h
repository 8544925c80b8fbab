// A slowly varying random curve for heart-rate changes, amplitude changes and
// baseline wander: random values at evenly spaced knots, joined smoothly.
#pragma once

#include <random>
#include <vector>

namespace ecgsynth {

struct SmoothCurve {
    double knotSpacingSeconds = 1.0;
    std::vector<double> knots;  // knot i lies at i * knotSpacingSeconds; each in [-1, 1)
};

// Enough knots to cover [0, durationSeconds].
SmoothCurve makeSmoothCurve(std::mt19937_64& generator, double knotSpacingSeconds,
                            double durationSeconds);

// Neighbouring knots are joined by the smoothstep 3u^2 - 2u^3, so value and slope
// are continuous and the curve never leaves the range of its knots. Beyond the
// last knot the curve stays at its value.
double curveValue(const SmoothCurve& curve, double timeSeconds);

// 0 below 0, 1 above 1, and 6u^5 - 15u^4 + 10u^3 between: slope and curvature
// vanish at both ends, so a wave's edge or an episode's ramp drawn with it
// leaves no kink for a detector to take for a fiducial point. Inline: the
// waves call it for every sample.
inline double smoothStep(double u) {
    if (u <= 0.0) {
        return 0.0;
    }
    if (u >= 1.0) {
        return 1.0;
    }
    return u * u * u * (u * (u * 6.0 - 15.0) + 10.0);
}

}  // namespace ecgsynth
