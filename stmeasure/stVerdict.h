// What a beat's relative ST deviation says, against the thresholds of the
// method: the one comparison that both a beat's verdict and the episodes'
// cores are made of, so that a beat shown beyond a threshold is always one
// that an episode may start at.
#pragma once

#include <optional>

namespace stmeasure {

struct StThresholds {
    double elevationMillivolts = 0.1;   // a deviation of at least this is an elevation
    double depressionMillivolts = 0.1;  // one of at most minus this a depression
};

enum class StVerdict { unmeasured, none, elevation, depression };

bool isElevation(double relativeMillivolts, const StThresholds& thresholds);
bool isDepression(double relativeMillivolts, const StThresholds& thresholds);

// Unmeasured without a deviation.
StVerdict stVerdictOf(const std::optional<double>& relativeMillivolts,
                      const StThresholds& thresholds);

}  // namespace stmeasure
