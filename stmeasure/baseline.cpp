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

}  // namespace stmeasure
