#include "stmeasure/jointFiducials.h"

#include "stmeasure/median.h"

#include <algorithm>
#include <cmath>

namespace stmeasure {

namespace {

bool showsItsQrs(const LeadGeometry& slopes) {
    return slopes.steepest >= jointNoiseMultiple * slopes.noise;
}

// The onset moved back from where the slope crossed the threshold to where
// it rises clear of the noise: the threshold is high enough for a sloped ST
// to count as flat, but what comes before the QRS is the PR segment, and
// the QRS has begun where its slope leaves the segment's noise.
double onsetClearOfNoise(const BeatShape& shape, std::size_t onset, const LeadGeometry& slopes,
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

LeadGeometry leadGeometry(const BeatShape& shape, std::size_t center, double samplesPerSecond) {
    return LeadGeometry{findQrsBounds(shape, center, samplesPerSecond),
                        qrsSteepestSlope(shape, center, samplesPerSecond),
                        slopeNoise(shape, samplesPerSecond)};
}

std::optional<QrsBounds> jointQrsBounds(const BeatShape& own, std::size_t center,
                                        const std::vector<NeighbourAverage>& neighbours,
                                        double samplesPerSecond, const LeadGeometry* ownGeometry) {
    const LeadGeometry ownLead =
        ownGeometry ? *ownGeometry : leadGeometry(own, center, samplesPerSecond);
    const std::optional<QrsBounds>& ownBounds = ownLead.bounds;
    std::vector<double> onsets;
    std::vector<double> lowStretchEnds;
    std::vector<double> js;
    const auto take = [&](const BeatShape& shape, const QrsBounds& bounds,
                          const LeadGeometry& slopes, double shift) {
        onsets.push_back(onsetClearOfNoise(shape, bounds.onset, slopes, samplesPerSecond) - shift);
        lowStretchEnds.push_back(static_cast<double>(bounds.onset) - shift);
        js.push_back(bounds.jPosition - shift);
    };
    if (ownBounds && showsItsQrs(ownLead)) take(own, *ownBounds, ownLead, 0);
    for (const NeighbourAverage& neighbour : neighbours) {
        if (!neighbour.shape || neighbour.shape->empty()) continue;
        const BeatShape& shape = *neighbour.shape;
        const LeadGeometry lead = neighbour.geometry
                                      ? *neighbour.geometry
                                      : leadGeometry(shape, center, samplesPerSecond);
        if (showsItsQrs(lead) && lead.bounds) take(shape, *lead.bounds, lead, neighbour.shift);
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
