#include "stmeasure/jointFiducials.h"

#include "stmeasure/median.h"

#include <algorithm>
#include <cmath>

namespace stmeasure {

namespace {

// A lead's steepest QRS slope and its slope's noise, each worked out once.
struct LeadSlopes {
    double steepest = 0;
    double noise = 0;
};

LeadSlopes slopesOf(const BeatShape& shape, std::size_t center, double samplesPerSecond) {
    return LeadSlopes{qrsSteepestSlope(shape, center, samplesPerSecond),
                      slopeNoise(shape, samplesPerSecond)};
}

bool showsItsQrs(const LeadSlopes& slopes) {
    return slopes.steepest >= jointNoiseMultiple * slopes.noise;
}

// The onset moved back from where the slope crossed the threshold to where
// it rises clear of the noise: the threshold is high enough for a sloped ST
// to count as flat, but what comes before the QRS is the PR segment, and
// the QRS has begun where its slope leaves the segment's noise.
double onsetClearOfNoise(const BeatShape& shape, std::size_t onset, const LeadSlopes& slopes,
                         double samplesPerSecond) {
    const double bar =
        std::max(onsetNoiseMultiple * slopes.noise, onsetLeastShare * slopes.steepest);
    const auto reach = static_cast<std::size_t>(std::lround(flatStretchSeconds * samplesPerSecond));
    const std::size_t limit = onset > reach ? onset - reach : 0;
    while (onset > limit + 1 && std::fabs(slopeAt(shape, onset - 1, samplesPerSecond)) >= bar)
        --onset;
    return static_cast<double>(onset);
}

}  // namespace

std::optional<QrsBounds> jointQrsBounds(const BeatShape& own, std::size_t center,
                                        const std::vector<NeighbourAverage>& neighbours,
                                        double samplesPerSecond) {
    const std::optional<QrsBounds> ownBounds = findQrsBounds(own, center, samplesPerSecond);
    std::vector<double> onsets;
    std::vector<double> lowStretchEnds;
    std::vector<double> js;
    const auto take = [&](const BeatShape& shape, const QrsBounds& bounds, const LeadSlopes& slopes,
                          double shift) {
        onsets.push_back(onsetClearOfNoise(shape, bounds.onset, slopes, samplesPerSecond) - shift);
        lowStretchEnds.push_back(static_cast<double>(bounds.onset) - shift);
        js.push_back(bounds.jPosition - shift);
    };
    if (ownBounds) {
        const LeadSlopes slopes = slopesOf(own, center, samplesPerSecond);
        if (showsItsQrs(slopes)) take(own, *ownBounds, slopes, 0);
    }
    for (const NeighbourAverage& neighbour : neighbours) {
        if (!neighbour.shape || neighbour.shape->empty()) continue;
        const BeatShape& shape = *neighbour.shape;
        const LeadSlopes slopes = slopesOf(shape, center, samplesPerSecond);
        if (!showsItsQrs(slopes)) continue;
        if (const std::optional<QrsBounds> bounds = findQrsBounds(shape, center, samplesPerSecond))
            take(shape, *bounds, slopes, neighbour.shift);
    }
    if (onsets.empty()) return ownBounds;
    // Within the layout, where the isoelectric window and the ST point are looked for.
    const double last = static_cast<double>(own.size()) - 1;
    const auto earliest = [last](const std::vector<double>& points) {
        return std::clamp(std::round(*std::min_element(points.begin(), points.end())), 0.0, last);
    };
    const double onset = earliest(onsets);
    const double j = std::clamp(medianOf(std::move(js)), onset, last);
    return QrsBounds{static_cast<std::size_t>(onset), static_cast<std::size_t>(std::lround(j)), j,
                     static_cast<std::size_t>(earliest(lowStretchEnds))};
}

}  // namespace stmeasure
