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

}  // namespace ecgsynth
