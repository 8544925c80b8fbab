// The median keeps a single odd beat among N from moving the average at all,
// which a mean would not; the outlier test keeps such beats out altogether.
#include "stmeasure/averageBeat.h"

#include <algorithm>
#include <cmath>

namespace stmeasure {

namespace {

void updateMedian(AverageBeat& average) {
    const std::size_t length = average.beats.front().size();
    average.median.assign(length, 0.0);
    std::vector<double> column(average.beats.size());
    const std::size_t middle = column.size() / 2;
    for (std::size_t i = 0; i < length; ++i) {
        for (std::size_t b = 0; b < column.size(); ++b) column[b] = average.beats[b][i];
        std::nth_element(column.begin(), column.begin() + static_cast<std::ptrdiff_t>(middle), column.end());
        double value = column[middle];
        if (column.size() % 2 == 0) {
            const double below = *std::max_element(column.begin(), column.begin() + static_cast<std::ptrdiff_t>(middle));
            value = (value + below) / 2;
        }
        average.median[i] = value;
    }
}

}  // namespace

std::size_t minimumBeats(const AverageBeat& average) { return std::max<std::size_t>(1, average.capacity / 2); }

bool isOutlier(const AverageBeat& average, const BeatShape& shape, std::size_t first, std::size_t end) {
    if (average.beats.size() < minimumBeats(average)) return false;
    end = std::min({end, shape.size(), average.median.size()});
    if (end <= first) return false;
    const double count = static_cast<double>(end - first);
    double mean = 0;
    for (std::size_t i = first; i < end; ++i) mean += average.median[i];
    mean /= count;
    double spread = 0;
    double difference = 0;
    for (std::size_t i = first; i < end; ++i) {
        spread += (average.median[i] - mean) * (average.median[i] - mean);
        difference += (shape[i] - average.median[i]) * (shape[i] - average.median[i]);
    }
    // Written so that a not-a-number sample makes the beat an outlier.
    return !(std::sqrt(difference / count) <= outlierShare * std::sqrt(spread / count));
}

void addBeat(AverageBeat& average, BeatShape shape) {
    average.rejectedInARow = 0;
    if (average.beats.size() < average.capacity) {
        average.beats.push_back(std::move(shape));
    } else {
        average.beats[average.nextSlot] = std::move(shape);
        average.nextSlot = (average.nextSlot + 1) % average.capacity;
    }
    updateMedian(average);
}

bool noteOutlier(AverageBeat& average, const BeatShape& shape) {
    if (++average.rejectedInARow < restartAfterOutliers) return false;
    average.beats.clear();
    average.nextSlot = 0;
    addBeat(average, shape);
    return true;
}

}  // namespace stmeasure
