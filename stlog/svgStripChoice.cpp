// Which beats the picture shows as strips: the extremes of each kind, spread
// over the record, rather than the first reported beats.
#include "stlog/svgPicture.h"

#include <algorithm>
#include <cmath>

namespace stlog {

namespace {

constexpr Verdict kindsThatStandOut[] = {Verdict::elevation, Verdict::depression,
                                         Verdict::notBelowBound};

// The time axis's length in seconds: the stretch, or the beats' own span.
double axisSeconds(const std::vector<TrendPoint>& rows, const PictureSettings& settings) {
    if (settings.endSeconds > settings.startSeconds)
        return settings.endSeconds - settings.startSeconds;
    double low = 0, high = 0;
    bool any = false;
    for (const TrendPoint& row : rows) {
        if (!std::isfinite(row.seconds)) continue;
        low = any ? std::min(low, row.seconds) : row.seconds;
        high = any ? std::max(high, row.seconds) : row.seconds;
        any = true;
    }
    return high - low;
}

}  // namespace

std::vector<std::size_t> chooseStripBeats(const std::vector<BeatLogRow>& rows,
                                          const PictureSettings& settings) {
    std::vector<TrendPoint> points;
    points.reserve(rows.size());
    for (const BeatLogRow& row : rows) points.push_back(trendPointOf(row));
    return chooseStripBeats(points, settings);
}

std::vector<std::size_t> chooseStripBeats(const std::vector<TrendPoint>& rows,
                                          const PictureSettings& settings) {
    if (settings.maxStrips == 0) return {};
    const double spacingSeconds =
        axisSeconds(rows, settings) / (2.0 * static_cast<double>(settings.maxStrips));

    // Each kind's beats, the most extreme first; a tie keeps the earlier beat first.
    std::vector<std::vector<std::size_t>> candidates;
    for (Verdict kind : kindsThatStandOut) {
        std::vector<std::size_t> ofKind;
        for (std::size_t index = 0; index < rows.size(); ++index)
            if (rows[index].verdict == kind && std::isfinite(rows[index].deviationMillimetres) &&
                std::isfinite(rows[index].seconds))
                ofKind.push_back(index);
        std::stable_sort(ofKind.begin(), ofKind.end(), [&rows](std::size_t a, std::size_t b) {
            return std::fabs(rows[a].deviationMillimetres) >
                   std::fabs(rows[b].deviationMillimetres);
        });
        candidates.push_back(std::move(ofKind));
    }

    std::vector<std::size_t> chosen;
    std::vector<std::vector<double>> chosenTimes(candidates.size());
    std::vector<std::size_t> next(candidates.size(), 0);
    bool anyLeft = true;
    while (chosen.size() < settings.maxStrips && anyLeft) {
        anyLeft = false;
        for (std::size_t kind = 0; kind < candidates.size() && chosen.size() < settings.maxStrips;
             ++kind) {
            const std::vector<std::size_t>& ofKind = candidates[kind];
            std::size_t& position = next[kind];
            const auto farFromTaken = [&](std::size_t index) {
                return std::all_of(chosenTimes[kind].begin(), chosenTimes[kind].end(),
                                   [&](double taken) {
                                       return std::fabs(rows[index].seconds - taken) >=
                                              spacingSeconds;
                                   });
            };
            while (position < ofKind.size() && !farFromTaken(ofKind[position])) ++position;
            if (position == ofKind.size()) continue;
            chosen.push_back(ofKind[position]);
            chosenTimes[kind].push_back(rows[ofKind[position]].seconds);
            ++position;
            anyLeft = true;
        }
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

}  // namespace stlog
