// Fuzzes the ST episode tracker with deviation series: every point is decided
// once and in order, and every episode is one the rules allow: at least the
// minimum long, its points within it, its extreme beyond the threshold and
// inside it, no two of one direction overlapping.
//
// Input: the first byte picks the rules; then two bytes a point: the seconds
// since the point before (1 to 8), and the deviation, (byte - 128) / 400 mV
// (-0.32 to 0.3175), 255 for a beat that does not count.
#include "stmeasure/episodeDetection.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

stmeasure::EpisodeRules rulesOf(std::uint8_t choice) {
    stmeasure::EpisodeRules rules;
    rules.samplesPerSecond = 1;
    const double shares[] = {0.5, 0.25, 1.0, 0.9};
    const double leadIns[] = {60, 0, 10, 200};
    rules.boundShare = shares[choice % 4];
    rules.longestLeadInSeconds = leadIns[(choice / 4) % 4];
    if (choice & 0x10) rules.depressionMillivolts = 0.2;
    if (choice & 0x20) rules.longestDipSeconds = 10;
    return rules;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const stmeasure::EpisodeRules rules = rulesOf(data[0]);
    std::vector<stmeasure::DeviationPoint> series;
    std::int64_t second = 0;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        second += 1 + data[i] % 8;
        stmeasure::DeviationPoint point{second, std::nullopt};
        if (data[i + 1] != 255) point.relativeMillivolts = (data[i + 1] - 128) / 400.0;
        series.push_back(point);
    }

    stmeasure::EpisodeTracker tracker(rules);
    std::vector<stmeasure::DecidedPoint> decided;
    for (const stmeasure::DeviationPoint& point : series) tracker.add(point, decided);
    tracker.finish(decided);
    const std::vector<record::StEpisode>& episodes = tracker.episodes();

    require(decided.size() == series.size());
    std::set<std::int64_t> samples;
    for (const stmeasure::DeviationPoint& point : series) samples.insert(point.sample);
    for (std::size_t i = 0; i < decided.size(); ++i) {
        require(decided[i].index == i);
        require(decided[i].episode >= 0 && decided[i].episode <= static_cast<int>(episodes.size()));
        if (decided[i].episode == 0) continue;
        const record::StEpisode& episode =
            episodes[static_cast<std::size_t>(decided[i].episode - 1)];
        require(series[i].sample >= episode.onsetSample && series[i].sample <= episode.endSample);
    }
    for (std::size_t n = 0; n < episodes.size(); ++n) {
        const record::StEpisode& episode = episodes[n];
        const bool up = episode.direction == record::StDirection::elevation;
        const double threshold = up ? rules.elevationMillivolts : rules.depressionMillivolts;
        require(samples.count(episode.onsetSample) == 1 && samples.count(episode.endSample) == 1);
        require(episode.endSample - episode.onsetSample >=
                static_cast<std::int64_t>(rules.minimumSeconds));
        require(episode.extremeSample.has_value());
        require(*episode.extremeSample >= episode.onsetSample &&
                *episode.extremeSample <= episode.endSample);
        require(up ? episode.extremeMicrovolts >= std::lround(threshold * 1000)
                   : episode.extremeMicrovolts <= -std::lround(threshold * 1000));
        for (std::size_t m = 0; m < n; ++m) {
            if (episodes[m].direction != episode.direction) continue;
            require(episodes[m].endSample < episode.onsetSample ||
                    episode.endSample < episodes[m].onsetSample);
        }
    }
    return 0;
}
