// The reference level that a beat's ST deviation is taken relative to, as
// the beats come: the level of the record's first 30 s, the level it dwells at
// over the whole of it, or one given.
#pragma once

#include "stmeasure/stVerdict.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stmeasure {

// The European ST-T Database takes the first 30 s of a record.
inline constexpr double referenceSeconds = 30;

enum class ReferenceRule {
    start,        // the median deviation of the beats within referenceSeconds of the first
    wholeRecord,  // the level the whole record dwells at (for one that may begin in an episode)
    given,
};

struct ReferenceSettings {
    ReferenceRule rule = ReferenceRule::start;
    double givenMillivolts = 0;  // with ReferenceRule::given
};

class ReferenceWindow {
public:
    ReferenceWindow(const ReferenceSettings& settings, const StThresholds& thresholds,
                    double samplesPerSecond);

    // A beat that counts for episodes, measured at sample with this deviation.
    // The level may become known with it: that beat is past the window and
    // takes no part in it.
    void note(std::int64_t sample, double deviationMillivolts);
    // The beats are over: the level is known from what was noted.
    void settle();

    const std::optional<double>& level() const { return level_; }

private:
    ReferenceSettings settings_;
    StThresholds thresholds_;
    double samplesPerSecond_;
    std::optional<std::int64_t> firstSample_;
    std::vector<double> deviations_;
    std::optional<double> level_;
};

}  // namespace stmeasure
