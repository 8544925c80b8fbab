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

struct PlacedLead {
    const BeatShape* shape = nullptr;
    long shift = 0;  // own's position p is the lead's p + shift
};

std::size_t samplesIn(double seconds, double samplesPerSecond) {
    return std::max<std::size_t>(1,
                                 static_cast<std::size_t>(std::lround(seconds * samplesPerSecond)));
}

// The magnitude of the leads' slopes together at own's position index, each
// slope the difference over half samples on either side: how fast the heart's
// electrical vector moves, as far as these leads show it.
double combinedSlope(const std::vector<PlacedLead>& leads, std::size_t index, std::size_t half,
                     double samplesPerSecond) {
    double sum = 0;
    for (const PlacedLead& lead : leads) {
        const long at = static_cast<long>(index) + lead.shift;
        if (at < 0 || static_cast<std::size_t>(at) >= lead.shape->size()) continue;
        const double slope =
            slopeOver(*lead.shape, static_cast<std::size_t>(at), half, samplesPerSecond);
        sum += slope * slope;
    }
    return std::sqrt(sum);
}

// J by the rule that finds it on one lead (the threshold, the stretch of
// low slope, the crossing on the narrow difference), on the leads' combined
// slope: the QRS has ended when the vector has stopped moving fast, whichever
// lead showed its last wave. A lead whose ST slopes adds that slope to the
// magnitude as little as the steep leads let it: under the threshold set by
// the QRS of them all. None when the slope does not stay low within reach.
std::optional<double> combinedJ(const std::vector<PlacedLead>& leads, std::size_t center,
                                std::size_t length, double samplesPerSecond) {
    const std::size_t flat = samplesIn(flatStretchSeconds, samplesPerSecond);
    const std::size_t reach = samplesIn(latestJSeconds, samplesPerSecond);
    const std::size_t wide = samplesIn(slopeHalfWidthSeconds, samplesPerSecond);
    const std::size_t narrow = samplesIn(crossingHalfWidthSeconds, samplesPerSecond);
    const auto slope = [&](std::size_t index, std::size_t half) {
        return combinedSlope(leads, index, half, samplesPerSecond);
    };
    double steepest = 0;
    for (std::size_t i = center > flat ? center - flat : 0; i <= center + flat; ++i)
        steepest = std::max(steepest, slope(i, wide));
    const double low = std::max(lowSlopeShare * steepest,
                                std::min(lowSlopeFloorMillivoltsPerSecond, 0.5 * steepest));
    std::size_t lowRun = 0;
    const std::size_t end = std::min(length, center + reach + flat + 1);
    for (std::size_t i = center + 1; i < end; ++i) {
        lowRun = slope(i, wide) < low ? lowRun + 1 : 0;
        if (lowRun < flat) continue;
        const std::size_t firstLow = i + 1 - flat;
        const std::size_t from = firstLow > center + wide ? firstLow - wide : center + 1;
        for (std::size_t k = from; k <= firstLow + wide; ++k) {
            const double here = slope(k, narrow);
            if (here < low) {
                const double before = slope(k - 1, narrow);
                return static_cast<double>(k - 1) +
                       (before > here ? (before - low) / (before - here) : 1.0);
            }
        }
        return static_cast<double>(firstLow);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QrsBounds> jointQrsBounds(const BeatShape& own, std::size_t center,
                                        const std::vector<NeighbourAverage>& neighbours,
                                        double samplesPerSecond) {
    const std::optional<QrsBounds> ownBounds = findQrsBounds(own, center, samplesPerSecond);
    std::vector<double> onsets;
    std::vector<double> lowStretchEnds;
    std::vector<double> js;
    std::vector<PlacedLead> shown;
    const auto take = [&](const BeatShape& shape, const QrsBounds& bounds, const LeadSlopes& slopes,
                          double shift) {
        onsets.push_back(onsetClearOfNoise(shape, bounds.onset, slopes, samplesPerSecond) - shift);
        lowStretchEnds.push_back(static_cast<double>(bounds.onset) - shift);
        js.push_back(bounds.jPosition - shift);
        shown.push_back(PlacedLead{&shape, std::lround(shift)});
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
    // Where the combined slope never stays low, the leads' own J points, their median.
    const std::optional<double> combined = combinedJ(shown, center, own.size(), samplesPerSecond);
    const double j = std::clamp(combined ? *combined : medianOf(std::move(js)), onset, last);
    return QrsBounds{static_cast<std::size_t>(onset), static_cast<std::size_t>(std::lround(j)), j,
                     static_cast<std::size_t>(earliest(lowStretchEnds))};
}

}  // namespace stmeasure
