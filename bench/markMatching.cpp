#include "bench/markMatching.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

// The index of the nearest of count samples, sampleAt(i) each, within bound.
template <typename SampleAt>
std::optional<std::size_t> nearest(std::size_t count, SampleAt sampleAt, std::int64_t peak,
                                   std::int64_t bound) {
    std::optional<std::size_t> best;
    std::int64_t bestDistance = bound + 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t distance = std::llabs(sampleAt(i) - peak);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

std::int64_t matchBoundSamples(double frequency) {
    return std::llround(matchBoundMs * frequency / 1000);
}

std::optional<std::size_t> nearestRow(const std::vector<LogRow>& rows, std::int64_t peak,
                                      std::int64_t bound) {
    return nearest(
        rows.size(), [&rows](std::size_t i) { return rows[i].beatSample; }, peak, bound);
}

std::optional<std::size_t> nearestMark(const std::vector<QrsMark>& marks, std::int64_t peak,
                                       std::int64_t bound) {
    return nearest(
        marks.size(), [&marks](std::size_t i) { return marks[i].peak; }, peak, bound);
}

std::vector<QrsMark> marksOfNormalBeats(const std::vector<QrsMark>& marks,
                                        const std::vector<LogRow>& rows, std::int64_t bound) {
    std::vector<QrsMark> kept;
    for (const QrsMark& mark : marks) {
        const std::optional<std::size_t> row = nearestRow(rows, mark.peak, bound);
        if (!row || buildsAverage(rows[*row].type)) kept.push_back(mark);
    }
    return kept;
}

std::optional<QrsMark> spanOverChannels(const std::vector<std::vector<QrsMark>>& channels,
                                        std::int64_t peak, std::int64_t bound) {
    std::optional<QrsMark> span;
    for (const std::vector<QrsMark>& marks : channels) {
        const std::optional<std::size_t> found = nearestMark(marks, peak, bound);
        if (!found) continue;
        const QrsMark& mark = marks[*found];
        if (!span) {
            span = mark;
            continue;
        }
        if (mark.onset)
            span->onset = span->onset ? std::min(*span->onset, *mark.onset) : *mark.onset;
        if (mark.end) span->end = span->end ? std::max(*span->end, *mark.end) : *mark.end;
    }
    return span;
}

}  // namespace bench
