#include "stmeasure/stVerdict.h"

namespace stmeasure {

bool isElevation(double relativeMillivolts, const StThresholds& thresholds) {
    return relativeMillivolts >= thresholds.elevationMillivolts;
}

bool isDepression(double relativeMillivolts, const StThresholds& thresholds) {
    return relativeMillivolts <= -thresholds.depressionMillivolts;
}

StVerdict stVerdictOf(const std::optional<double>& relativeMillivolts,
                      const StThresholds& thresholds) {
    if (!relativeMillivolts) return StVerdict::unmeasured;
    if (isElevation(*relativeMillivolts, thresholds)) return StVerdict::elevation;
    if (isDepression(*relativeMillivolts, thresholds)) return StVerdict::depression;
    return StVerdict::none;
}

}  // namespace stmeasure
