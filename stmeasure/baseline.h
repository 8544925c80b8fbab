// The baseline under a beat: the curve through the isoelectric levels (knots)
// of the beats around it. Through three knots (the previous beat's, its own
// and the next one's) it is the parabola, which follows the curve of
// breathing between beats; through two the straight line; through one a
// level.
#pragma once

#include <vector>

namespace stmeasure {

struct Knot {
    double sample = 0;  // the record's sample number of its centre
    double millivolts = 0;
};

struct Baseline {
    std::vector<Knot> knots;  // 1 to 3, at distinct samples

    // The baseline at a sample of the record; 0 without knots.
    double at(double sample) const;
};

// The same curve as a polynomial about the first knot, for evaluation at
// every sample of a beat: c0 + c1 x + c2 x^2, x = sample - origin.
struct BaselineCurve {
    double origin = 0;
    double c0 = 0, c1 = 0, c2 = 0;

    double at(double sample) const {
        const double x = sample - origin;
        return c0 + x * (c1 + x * c2);
    }
};
BaselineCurve curveOf(const Baseline& baseline);

}  // namespace stmeasure
