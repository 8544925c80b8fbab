// The median keeps a single odd beat among N from moving the average at all,
// which a mean would not; the outlier test keeps such beats out altogether.
#include "stmeasure/averageBeat.h"

#include "stmeasure/wideVectors.h"

#include <algorithm>
#include <cmath>

namespace stmeasure {

namespace {

// The beat's values enter the sorted columns, those of the beat it replaces
// (if any) leave them, and each column's middle is the median.
STMEASURE_WIDE_VECTORS void updateMedian(AverageBeat& average, const BeatShape* replaced,
                                         const BeatShape& added) {
    const std::size_t length = added.size();
    const std::size_t ranks = average.capacity + 2;
    const std::size_t count = average.beats.size();
    if (average.sorted.size() != length * ranks) {
        average.sorted.assign(length * ranks, 0.0);
        std::fill_n(average.sorted.begin(), length, -INFINITY);
        average.spare = average.sorted;
    }
    average.median.resize(length);
    double* const sorted = average.sorted.data();
    if (!replaced) {
        for (std::size_t i = 0; i < length; ++i) {
            // One more value: shift the larger ones up by one.
            const double value = added[i];
            std::size_t at = count;
            for (; at > 1 && sorted[(at - 1) * length + i] > value; --at)
                sorted[at * length + i] = sorted[(at - 1) * length + i];
            sorted[at * length + i] = value;
            sorted[(count + 1) * length + i] = INFINITY;
        }
    } else {
        // The old value leaves and the new one enters in one pass without
        // branches: where the new value lands among the old ones is as good
        // as random from beat to beat, and a loop that stops there is
        // mispredicted at every sample. Each place takes the new value held
        // between the neighbours that may shift into it: the one below while
        // the new value is the smaller and the place lies at or below the old
        // value's, the one above while the new value is the larger and the
        // place lies at or above it.
        const double* old = replaced->data();
        const double* value = added.data();
        double* const to = average.spare.data();
        for (std::size_t k = 1; k <= count; ++k) {
            const double* below = sorted + (k - 1) * length;
            const double* here = sorted + k * length;
            const double* above = sorted + (k + 1) * length;
            double* out = to + k * length;
            for (std::size_t i = 0; i < length; ++i) {
                const double leaving = old[i];
                const double entering = value[i];
                const double b = below[i];
                const double h = here[i];
                const double a = above[i];
                const bool falling = entering < leaving;
                const double low = falling && b < leaving ? b : h;
                const double high = !falling && h >= leaving ? a : h;
                out[i] = std::max(low, std::min(entering, high));
            }
        }
        std::fill_n(to + (count + 1) * length, length, INFINITY);
        std::swap(average.sorted, average.spare);
    }
    const std::size_t middle = count / 2 + 1;
    const double* upper = average.sorted.data() + middle * length;
    const double* lower = upper - length;
    for (std::size_t i = 0; i < length; ++i)
        average.median[i] = count % 2 == 1 ? upper[i] : (lower[i] + upper[i]) / 2;
}

struct Comparison {
    double difference = 0.0;  // root mean square of shape - median; NaN for an invalid sample
    double spread = 0.0;      // root mean square of median about its mean
};

// shape against median over [first, end), the mean of the difference from
// levelFrom on (the ST, after J) taken out of it there.
Comparison compare(const BeatShape& median, const BeatShape& shape, std::size_t first,
                   std::size_t end, std::size_t levelFrom) {
    end = std::min({end, shape.size(), median.size()});
    if (end <= first) return {};
    const double count = static_cast<double>(end - first);
    double mean = 0;
    for (std::size_t i = first; i < end; ++i) mean += median[i];
    mean /= count;
    levelFrom = std::min(std::max(levelFrom, first), end);
    double shift = 0;
    for (std::size_t i = levelFrom; i < end; ++i) shift += shape[i] - median[i];
    if (levelFrom < end) shift /= static_cast<double>(end - levelFrom);
    double spread = 0;
    double difference = 0;
    for (std::size_t i = first; i < end; ++i) {
        spread += (median[i] - mean) * (median[i] - mean);
        const double apart = shape[i] - median[i] - (i >= levelFrom ? shift : 0.0);
        difference += apart * apart;
    }
    return {std::sqrt(difference / count), std::sqrt(spread / count)};
}

// Written so that a not-a-number difference makes the beat an outlier.
bool differsGrossly(const Comparison& comparison, double noiseAllowed) {
    return !(comparison.difference <= std::max(outlierShare * comparison.spread, noiseAllowed));
}

// The difference that the lead's noise alone explains: noiseAllowance times
// the median of the latest beats' differences, once there are a few of them.
double noiseAllowed(const AverageBeat& average) {
    if (average.recentDifferences.size() < std::max<std::size_t>(1, minimumBeats(average) / 2))
        return 0.0;
    std::vector<double> differences = average.recentDifferences;
    const auto middle = differences.begin() + static_cast<std::ptrdiff_t>(differences.size() / 2);
    std::nth_element(differences.begin(), middle, differences.end());
    return noiseAllowance * *middle;
}

}  // namespace

std::size_t minimumBeats(const AverageBeat& average) {
    return std::max<std::size_t>(1, average.capacity / 2);
}

OutlierTest testBeat(const AverageBeat& average, const BeatShape& shape, std::size_t first,
                     std::size_t end, std::size_t levelFrom) {
    if (average.beats.empty()) return {false, std::nan("")};
    const Comparison comparison = compare(average.median, shape, first, end, levelFrom);
    // Until half of N are in, every beat enters; their differences, against
    // a median of fewer beats (so a little larger than the noise's), tell
    // the test the lead's noise from the start.
    if (average.beats.size() < minimumBeats(average)) return {false, comparison.difference};
    // Within outlierShare of the spread no allowance for noise can make an
    // outlier: the median of the differences, a selection, is worked out only
    // for the beats that need it.
    if (comparison.difference <= outlierShare * comparison.spread)
        return {false, comparison.difference};
    return {differsGrossly(comparison, noiseAllowed(average)), comparison.difference};
}

bool isOutlier(const AverageBeat& average, const BeatShape& shape, std::size_t first,
               std::size_t end, std::size_t levelFrom) {
    return testBeat(average, shape, first, end, levelFrom).outlier;
}

void addBeat(AverageBeat& average, BeatShape shape, double difference) {
    average.rejectedInARow = 0;
    average.recentOutliers.clear();
    if (!average.beats.empty() && average.beats.front().size() != shape.size()) {
        average.beats.clear();
        average.recentDifferences.clear();
        average.nextSlot = 0;
    }
    if (std::isfinite(difference)) {
        if (average.recentDifferences.size() < average.capacity) {
            average.recentDifferences.push_back(difference);
        } else {
            average.recentDifferences[average.nextSlot] = difference;
        }
    }
    if (average.beats.size() < average.capacity) {
        average.beats.push_back(std::move(shape));
        updateMedian(average, nullptr, average.beats.back());
    } else {
        BeatShape replaced = std::move(average.beats[average.nextSlot]);
        average.beats[average.nextSlot] = std::move(shape);
        updateMedian(average, &replaced, average.beats[average.nextSlot]);
        average.nextSlot = (average.nextSlot + 1) % average.capacity;
        average.replacedShape = std::move(replaced);
    }
}

std::optional<AverageBeat> noteOutlier(AverageBeat& average, BeatShape shape, std::size_t first,
                                       std::size_t end, std::size_t levelFrom) {
    ++average.rejectedInARow;
    std::vector<BeatShape>& recent = average.recentOutliers;
    recent.push_back(std::move(shape));
    if (recent.size() > restartAfterOutliers) recent.erase(recent.begin());
    if (recent.size() < restartAfterOutliers) return std::nullopt;

    // The outliers' own average, and how many of them it would take in.
    AverageBeat candidate;
    candidate.capacity = average.capacity;
    for (const BeatShape& outlier : recent) addBeat(candidate, outlier);
    // The lead's noise is the old average's: the new shape does not change it.
    const double allowed = noiseAllowed(average);
    std::size_t alike = 0;
    for (const BeatShape& outlier : recent) {
        const Comparison comparison = compare(candidate.median, outlier, first, end, levelFrom);
        if (!differsGrossly(comparison, allowed)) {
            ++alike;
            candidate.recentDifferences.push_back(comparison.difference);
        }
    }
    if (2 * alike <= recent.size()) return std::nullopt;
    return candidate;
}

}  // namespace stmeasure
