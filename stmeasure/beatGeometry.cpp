// Slopes, the QRS's bounds and the flattest stretch of the PR segment.
#include "stmeasure/beatGeometry.h"

#include <algorithm>
#include <cmath>

namespace stmeasure {

namespace {

std::size_t samplesIn(double seconds, double samplesPerSecond) {
    return static_cast<std::size_t>(std::lround(seconds * samplesPerSecond));
}

std::size_t slopeHalfWidth(double samplesPerSecond) {
    return std::max<std::size_t>(1, samplesIn(slopeHalfWidthSeconds, samplesPerSecond));
}

}  // namespace

double slopeAt(const std::vector<double>& millivolts, std::size_t index, double samplesPerSecond) {
    const std::size_t half = slopeHalfWidth(samplesPerSecond);
    if (index < half || index + half >= millivolts.size()) return 0;
    const double rise = millivolts[index + half] - millivolts[index - half];
    return std::isfinite(rise) ? rise * samplesPerSecond / static_cast<double>(2 * half) : 0;
}

std::optional<std::size_t> steepestSample(const std::vector<double>& millivolts, std::size_t first,
                                          std::size_t end, double samplesPerSecond) {
    end = std::min(end, millivolts.size());
    std::optional<std::size_t> steepest;
    double largest = -1;
    for (std::size_t i = first; i < end; ++i) {
        const double slope = std::fabs(slopeAt(millivolts, i, samplesPerSecond));
        if (slope > largest) {
            largest = slope;
            steepest = i;
        }
    }
    return steepest;
}

std::optional<QrsBounds> findQrsBounds(const std::vector<double>& millivolts, std::size_t fiducial,
                                       double samplesPerSecond) {
    const std::size_t reachAfter = samplesIn(latestJSeconds, samplesPerSecond);
    const std::size_t reachBefore = samplesIn(earliestOnsetSeconds, samplesPerSecond);
    const std::size_t flat =
        std::max<std::size_t>(1, samplesIn(flatStretchSeconds, samplesPerSecond));
    if (fiducial >= millivolts.size()) return std::nullopt;

    const std::size_t first = fiducial > reachBefore + flat ? fiducial - reachBefore - flat : 0;
    const std::size_t end = std::min(millivolts.size(), fiducial + reachAfter + flat + 1);
    std::vector<double> slopes(end - first);
    double steepest = 0;
    for (std::size_t i = first; i < end; ++i) {
        slopes[i - first] = std::fabs(slopeAt(millivolts, i, samplesPerSecond));
        const bool nearQrs = i + flat >= fiducial && i <= fiducial + flat;
        if (nearQrs) steepest = std::max(steepest, slopes[i - first]);
    }
    const double low = std::max(lowSlopeShare * steepest,
                                std::min(lowSlopeFloorMillivoltsPerSecond, 0.5 * steepest));
    const auto isLow = [&](std::size_t i) { return slopes[i - first] < low; };

    // J: where the slope falls below the threshold for good, to a fraction of
    // a sample between the last steep sample and the first low one, so that
    // the ST point after it is not held to whole samples either.
    std::optional<double> j;
    std::size_t lowRun = 0;
    for (std::size_t i = fiducial + 1; i < end; ++i) {
        lowRun = isLow(i) ? lowRun + 1 : 0;
        if (lowRun == flat) {
            const std::size_t firstLow = i + 1 - flat;
            const double before = slopes[firstLow - 1 - first];
            const double after = slopes[firstLow - first];
            const double crossing = static_cast<double>(firstLow - 1) +
                                    (before > after ? (before - low) / (before - after) : 1.0);
            j = std::max(static_cast<double>(fiducial + 1), crossing);
            break;
        }
    }
    std::optional<std::size_t> onset;
    lowRun = 0;
    for (std::size_t i = fiducial; i-- > first;) {
        lowRun = isLow(i) ? lowRun + 1 : 0;
        if (lowRun == flat) {
            onset = i + flat;
            break;
        }
    }
    if (!j || !onset || *j > static_cast<double>(fiducial + reachAfter) ||
        *onset + reachBefore < fiducial)
        return std::nullopt;
    return QrsBounds{*onset, static_cast<std::size_t>(std::lround(*j)), *j};
}

std::optional<LevelWindow> findIsoelectric(const std::vector<double>& millivolts, std::size_t onset,
                                           double samplesPerSecond) {
    const std::size_t width =
        std::max<std::size_t>(2, samplesIn(isoelectricWindowSeconds, samplesPerSecond));
    const std::size_t search = samplesIn(isoelectricSearchSeconds, samplesPerSecond);
    onset = std::min(onset, millivolts.size());
    if (onset < width) return std::nullopt;
    const std::size_t lastEnd = onset;
    const std::size_t firstEnd = onset > search + width ? onset - search : width;
    std::optional<LevelWindow> flattest;
    double smallestRange = 0;
    for (std::size_t end = lastEnd; end >= firstEnd; --end) {
        const auto [low, high] =
            std::minmax_element(millivolts.begin() + static_cast<std::ptrdiff_t>(end - width),
                                millivolts.begin() + static_cast<std::ptrdiff_t>(end));
        const double range = *high - *low;
        if (std::isfinite(range) && (!flattest || range < smallestRange)) {
            smallestRange = range;
            double sum = 0;
            for (std::size_t i = end - width; i < end; ++i) sum += millivolts[i];
            flattest = LevelWindow{end - width, end, sum / static_cast<double>(width)};
        }
        if (end == firstEnd) break;
    }
    return flattest;
}

double levelAround(const std::vector<double>& millivolts, std::size_t index,
                   std::size_t halfWidth) {
    if (millivolts.empty()) return 0;
    index = std::min(index, millivolts.size() - 1);
    const std::size_t first = index > halfWidth ? index - halfWidth : 0;
    const std::size_t end = std::min(millivolts.size(), index + halfWidth + 1);
    double sum = 0;
    for (std::size_t i = first; i < end; ++i) sum += millivolts[i];
    return sum / static_cast<double>(end - first);
}

}  // namespace stmeasure
