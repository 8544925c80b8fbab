// Slopes, the QRS's bounds and the flattest stretch of the PR segment.
#include "stmeasure/beatGeometry.h"

#include "stmeasure/median.h"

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

// The QRS's last wave may be slower than the threshold: the return from the
// trough of a small S wave rises at a few mV/s, under 8 % of a tall R wave's
// slope, and the search for J stops at the trough. firstLow is the first
// sample of the low stretch found, after the last steep one. When, within
// lastWaveReachSeconds after it, the slope against the direction of that
// last steep slope reaches the floor of a slope that is not flat (and four
// times what noise alone gives it, so that noise makes no wave) and then
// falls to half of its peak or less, that is a wave of the QRS, not the ST
// (which holds its slope, or steepens into the T wave): J lies where the
// slope has come down halfway from the wave's peak to the least slope after
// it. Otherwise, or where it cannot be told, J stays.
double afterSlowLastWave(const std::vector<double>& millivolts, std::size_t firstLow, double j,
                         double samplesPerSecond) {
    const std::size_t reach = samplesIn(lastWaveReachSeconds, samplesPerSecond);
    if (firstLow == 0 || firstLow + 2 * reach >= millivolts.size()) return j;
    const std::size_t half = slopeHalfWidth(samplesPerSecond);
    const double direction =
        slopeOver(millivolts, firstLow - 1, half, samplesPerSecond) < 0 ? 1.0 : -1.0;
    const auto returning = [&](std::size_t i) {
        return direction * slopeOver(millivolts, i, half, samplesPerSecond);
    };
    std::size_t peakAt = firstLow;
    double peak = returning(firstLow);
    for (std::size_t i = firstLow + 1; i <= firstLow + reach; ++i) {
        const double here = returning(i);
        if (here > peak) {
            peak = here;
            peakAt = i;
        }
    }
    double least = peak;
    for (std::size_t i = peakAt + 1; i <= peakAt + reach; ++i)
        least = std::min(least, returning(i));
    // The noise last: most beats have no such wave.
    if (peakAt == firstLow || peak < lowSlopeFloorMillivoltsPerSecond || least > 0.5 * peak ||
        peak < lastWaveNoiseMultiple * slopeNoise(millivolts, samplesPerSecond))
        return j;
    const double halfway = 0.5 * (peak + least);
    for (std::size_t i = peakAt + 1; i <= peakAt + reach; ++i) {
        const double here = returning(i);
        if (here < halfway) {
            const double before = returning(i - 1);
            return static_cast<double>(i - 1) + (before - halfway) / (before - here);
        }
    }
    return j;
}

// Where the narrow slope falls below low near firstLow, the first sample of
// the low stretch on the wide slope: the first narrow slope below it from
// the wide half width before firstLow on (but after fiducial), interpolated
// with the sample before; firstLow itself when the narrow slope stays above.
double thresholdCrossing(const std::vector<double>& millivolts, std::size_t fiducial,
                         std::size_t firstLow, double low, double samplesPerSecond) {
    const std::size_t narrow =
        std::max<std::size_t>(1, samplesIn(crossingHalfWidthSeconds, samplesPerSecond));
    const std::size_t wide = slopeHalfWidth(samplesPerSecond);
    const auto slope = [&](std::size_t i) {
        return std::fabs(slopeOver(millivolts, i, narrow, samplesPerSecond));
    };
    const std::size_t from = firstLow > fiducial + wide ? firstLow - wide : fiducial + 1;
    for (std::size_t i = from; i <= firstLow + wide; ++i) {
        const double here = slope(i);
        if (here < low) {
            const double before = slope(i - 1);
            // Where the search starts below the threshold the crossing lies
            // before it, not a fraction of a sample's way from it: the
            // fraction would be any negative number.
            return static_cast<double>(i - 1) +
                   (before > here ? std::clamp((before - low) / (before - here), 0.0, 1.0) : 1.0);
        }
    }
    return static_cast<double>(firstLow);
}

}  // namespace

// The waves of a
// beat are smooth from one sample to the next and noise is not, so the median
// absolute second difference over the run (the QRS is a small part of it)
// measures the noise (0.6745 sigma times the square root of 6 for white
// noise), and a slope over 2 half widths has sigma times the square root of 2
// over that span.
double slopeNoise(const std::vector<double>& millivolts, double samplesPerSecond) {
    SlopeNoiseScratch scratch;
    return slopeNoise(millivolts, samplesPerSecond, scratch);
}

double slopeNoise(const std::vector<double>& millivolts, double samplesPerSecond,
                  SlopeNoiseScratch& scratch) {
    if (millivolts.size() < 3) return 0;
    std::vector<double>& second = scratch.differences;
    second.clear();
    for (std::size_t i = 1; i + 1 < millivolts.size(); ++i) {
        const double d = millivolts[i + 1] - 2 * millivolts[i] + millivolts[i - 1];
        if (std::isfinite(d)) second.push_back(std::fabs(d));
    }
    if (second.empty()) return 0;
    const double sigma =
        nthSmallest(second, second.size() / 2, scratch.partitioned) / (0.6745 * std::sqrt(6.0));
    const double span =
        static_cast<double>(2 * slopeHalfWidth(samplesPerSecond)) / samplesPerSecond;
    return sigma * std::sqrt(2.0) / span;
}

double qrsSteepestSlope(const std::vector<double>& millivolts, std::size_t fiducial,
                        double samplesPerSecond) {
    const std::size_t flat =
        std::max<std::size_t>(1, samplesIn(flatStretchSeconds, samplesPerSecond));
    const std::size_t first = fiducial > flat ? fiducial - flat : 0;
    const std::size_t half = slopeHalfWidth(samplesPerSecond);
    double steepest = 0;
    for (std::size_t i = first; i <= fiducial + flat && i < millivolts.size(); ++i)
        steepest = std::max(steepest, std::fabs(slopeOver(millivolts, i, half, samplesPerSecond)));
    return steepest;
}

double slopeOver(const std::vector<double>& millivolts, std::size_t index, std::size_t half,
                 double samplesPerSecond) {
    if (index < half || index + half >= millivolts.size()) return 0;
    const double rise = millivolts[index + half] - millivolts[index - half];
    return std::isfinite(rise) ? rise * samplesPerSecond / static_cast<double>(2 * half) : 0;
}

double slopeAt(const std::vector<double>& millivolts, std::size_t index, double samplesPerSecond) {
    return slopeOver(millivolts, index, slopeHalfWidth(samplesPerSecond), samplesPerSecond);
}

std::optional<std::size_t> steepestSample(const std::vector<double>& millivolts, std::size_t first,
                                          std::size_t end, double samplesPerSecond) {
    return steepestSample(millivolts.data(), millivolts.size(), first, end, samplesPerSecond);
}

std::optional<std::size_t> steepestSample(const double* millivolts, std::size_t count,
                                          std::size_t first, std::size_t end,
                                          double samplesPerSecond) {
    end = std::min(end, count);
    std::optional<std::size_t> steepest;
    const std::size_t half = slopeHalfWidth(samplesPerSecond);
    // As slopeOver: 0 where the difference reaches past the ends or is not a number.
    const auto slopeHere = [&](std::size_t i) {
        if (i < half || i + half >= count) return 0.0;
        const double rise = millivolts[i + half] - millivolts[i - half];
        return std::isfinite(rise) ? rise * samplesPerSecond / static_cast<double>(2 * half) : 0;
    };
    double largest = -1;
    for (std::size_t i = first; i < end; ++i) {
        const double slope = std::fabs(slopeHere(i));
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
    const std::size_t half = slopeHalfWidth(samplesPerSecond);
    std::vector<double> slopes(end - first);
    double steepest = 0;
    for (std::size_t i = first; i < end; ++i) {
        slopes[i - first] = std::fabs(slopeOver(millivolts, i, half, samplesPerSecond));
        const bool nearQrs = i + flat >= fiducial && i <= fiducial + flat;
        if (nearQrs) steepest = std::max(steepest, slopes[i - first]);
    }
    const double low = std::max(lowSlopeShare * steepest,
                                std::min(lowSlopeFloorMillivoltsPerSecond, 0.5 * steepest));
    const auto isLow = [&](std::size_t i) { return slopes[i - first] < low; };

    // J: where the slope falls below the threshold for good, to a fraction of
    // a sample between the last steep sample and the first low one, so that
    // the ST point after it is not held to whole samples either. The low
    // stretch begins where the wide slope says; the crossing is looked for on
    // the narrow one within the wide one's half width of it.
    std::optional<double> j;
    std::size_t lowRun = 0;
    for (std::size_t i = fiducial + 1; i < end; ++i) {
        lowRun = isLow(i) ? lowRun + 1 : 0;
        if (lowRun == flat) {
            const std::size_t firstLow = i + 1 - flat;
            j = afterSlowLastWave(millivolts, firstLow,
                                  std::max(static_cast<double>(fiducial + 1),
                                           thresholdCrossing(millivolts, fiducial, firstLow, low,
                                                             samplesPerSecond)),
                                  samplesPerSecond);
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
    return QrsBounds{*onset, static_cast<std::size_t>(std::lround(*j)), *j, *onset};
}

std::size_t onsetLeavingNoise(const std::vector<double>& millivolts, std::size_t crossing,
                              double steepest, double noise, double samplesPerSecond) {
    const std::size_t flat =
        std::max<std::size_t>(1, samplesIn(flatStretchSeconds, samplesPerSecond));
    const std::size_t half = slopeHalfWidth(samplesPerSecond);
    return onsetLeavingNoise(crossing, flat, steepest, noise, [&](std::size_t i) {
        return std::fabs(slopeOver(millivolts, i, half, samplesPerSecond));
    });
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
