#include "stmeasure/jointFiducials.h"

#include <algorithm>
#include <cmath>

namespace stmeasure {

namespace {

bool showsItsQrs(const BeatShape& shape, std::size_t center, double samplesPerSecond) {
    return qrsSteepestSlope(shape, center, samplesPerSecond) >=
           jointNoiseMultiple * slopeNoise(shape, samplesPerSecond);
}

}  // namespace

std::optional<QrsBounds> jointQrsBounds(const BeatShape& own, std::size_t center,
                                        const std::vector<NeighbourAverage>& neighbours,
                                        double samplesPerSecond) {
    const std::optional<QrsBounds> ownBounds = findQrsBounds(own, center, samplesPerSecond);
    std::optional<double> onset;
    std::optional<double> j;
    const auto take = [&](double leadOnset, double leadJ) {
        onset = onset ? std::min(*onset, leadOnset) : leadOnset;
        j = j ? std::max(*j, leadJ) : leadJ;
    };
    if (ownBounds && showsItsQrs(own, center, samplesPerSecond))
        take(static_cast<double>(ownBounds->onset), ownBounds->jPosition);
    for (const NeighbourAverage& neighbour : neighbours) {
        if (!neighbour.shape || neighbour.shape->empty()) continue;
        const BeatShape& shape = *neighbour.shape;
        if (!showsItsQrs(shape, center, samplesPerSecond)) continue;
        const std::optional<QrsBounds> bounds = findQrsBounds(shape, center, samplesPerSecond);
        if (!bounds) continue;
        take(static_cast<double>(bounds->onset) - neighbour.shift,
             bounds->jPosition - neighbour.shift);
    }
    if (!onset) return ownBounds;
    // Within the layout, where the isoelectric window and the ST point are looked for.
    const double last = static_cast<double>(own.size()) - 1;
    const double jointOnset = std::clamp(std::round(*onset), 0.0, last);
    const double jointJ = std::clamp(*j, jointOnset, last);
    return QrsBounds{static_cast<std::size_t>(jointOnset),
                     static_cast<std::size_t>(std::lround(jointJ)), jointJ};
}

}  // namespace stmeasure
