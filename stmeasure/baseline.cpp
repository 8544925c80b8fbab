// Lagrange's form of the interpolating polynomial through the knots.
#include "stmeasure/baseline.h"

namespace stmeasure {

double Baseline::at(double sample) const {
    double value = 0;
    for (std::size_t i = 0; i < knots.size(); ++i) {
        double weight = 1;
        for (std::size_t k = 0; k < knots.size(); ++k)
            if (k != i) weight *= (sample - knots[k].sample) / (knots[i].sample - knots[k].sample);
        value += weight * knots[i].millivolts;
    }
    return value;
}

BaselineCurve curveOf(const Baseline& baseline) {
    BaselineCurve curve;
    const Knots& k = baseline.knots;
    if (k.empty()) return curve;
    curve.origin = k[0].sample;
    curve.c0 = k[0].millivolts;
    if (k.size() == 1) return curve;
    // Newton's divided differences about the first knot.
    const double x1 = k[1].sample - curve.origin;
    const double d01 = (k[1].millivolts - k[0].millivolts) / x1;
    if (k.size() == 2) {
        curve.c1 = d01;
        return curve;
    }
    const double x2 = k[2].sample - curve.origin;
    const double d12 = (k[2].millivolts - k[1].millivolts) / (x2 - x1);
    const double d012 = (d12 - d01) / x2;
    // c0 + d01 x + d012 x (x - x1)
    curve.c1 = d01 - d012 * x1;
    curve.c2 = d012;
    return curve;
}

}  // namespace stmeasure
