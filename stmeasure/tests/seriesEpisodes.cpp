/*
 * Feeds a series point by point to one tracker, discards the points it decides, and reads the
 * episodes only after finish, ordered by onset.
 */
#include "stmeasure/tests/seriesEpisodes.h"

namespace stmeasure {

std::vector<record::StEpisode> detectEpisodes(const std::vector<DeviationPoint>& series,
                                              const EpisodeRules& rules) {
    EpisodeTracker tracker(rules);
    std::vector<DecidedPoint> decided;
    for (const DeviationPoint& point : series) {
        tracker.add(point, decided);
        decided.clear();
    }
    tracker.finish(decided);
    return inOnsetOrder(tracker.episodes());
}

}  // namespace stmeasure
