// Knots and smoothstep interpolation of the slowly varying curves.
#include "ecgsynth/smoothCurve.h"

#include <cmath>
#include <cstddef>

#include "ecgsynth/randomSource.h"

namespace ecgsynth {
namespace {

constexpr std::size_t extraKnots = 2;  // one past the end, one for rounding

}  // namespace

SmoothCurve makeSmoothCurve(std::mt19937_64& generator, double knotSpacingSeconds,
                            double durationSeconds) {
    SmoothCurve curve;
    curve.knotSpacingSeconds = knotSpacingSeconds;
    const auto count = static_cast<std::size_t>(durationSeconds / knotSpacingSeconds) + extraKnots;
    curve.knots.reserve(count);
    for (std::size_t knot = 0; knot < count; ++knot) {
        curve.knots.push_back(uniformSigned(generator));
    }
    return curve;
}

double curveValue(const SmoothCurve& curve, double timeSeconds) {
    if (curve.knots.empty()) {
        return 0.0;
    }
    if (timeSeconds <= 0.0) {
        return curve.knots.front();
    }
    const double position = timeSeconds / curve.knotSpacingSeconds;
    const double whole = std::floor(position);
    const auto index = static_cast<std::size_t>(whole);
    if (index + 1 >= curve.knots.size()) {
        return curve.knots.back();
    }
    const double u = position - whole;
    const double blend = u * u * (3.0 - 2.0 * u);
    return curve.knots[index] + (curve.knots[index + 1] - curve.knots[index]) * blend;
}

}  // namespace ecgsynth
