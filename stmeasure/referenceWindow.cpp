#include "stmeasure/referenceWindow.h"

#include "stmeasure/median.h"
#include "stmeasure/referenceLevel.h"

#include <algorithm>

namespace stmeasure {

ReferenceWindow::ReferenceWindow(const ReferenceSettings& settings, const StThresholds& thresholds,
                                 double samplesPerSecond)
    : settings_(settings), thresholds_(thresholds), samplesPerSecond_(samplesPerSecond) {
    if (settings.rule == ReferenceRule::given) level_ = settings.givenMillivolts;
}

void ReferenceWindow::note(std::int64_t sample, double deviationMillivolts) {
    if (level_) return;
    if (!firstSample_) firstSample_ = sample;
    if (settings_.rule == ReferenceRule::wholeRecord ||
        static_cast<double>(sample - *firstSample_) < referenceSeconds * samplesPerSecond_)
        deviations_.push_back(deviationMillivolts);
    else
        settle();
}

void ReferenceWindow::settle() {
    if (level_) return;
    // The whole record: the level it dwells at, within a band as wide as the
    // smaller threshold (a change narrower than that is no episode).
    level_ = settings_.rule == ReferenceRule::wholeRecord
                 ? dwellLevel(std::move(deviations_), std::min(thresholds_.elevationMillivolts,
                                                               thresholds_.depressionMillivolts))
                 : medianOf(std::move(deviations_));
    deviations_.clear();
}

}  // namespace stmeasure
