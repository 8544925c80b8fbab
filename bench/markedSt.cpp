#include "bench/markedSt.h"

#include <cmath>

namespace bench {

namespace {

// The mean of the samples first to last (both included); none for an empty
// window, one outside the lead or an invalid sample.
std::optional<double> meanOver(const std::vector<double>& lead, std::int64_t first,
                               std::int64_t last) {
    if (first > last || first < 0 || last >= static_cast<std::int64_t>(lead.size()))
        return std::nullopt;
    double sum = 0;
    for (std::int64_t s = first; s <= last; ++s) {
        const double value = lead[static_cast<std::size_t>(s)];
        if (std::isnan(value)) return std::nullopt;
        sum += value;
    }
    return sum / static_cast<double>(last - first + 1);
}

}  // namespace

std::optional<double> markedDeviation(const std::vector<double>& lead, double frequency,
                                      std::int64_t onset, std::int64_t end,
                                      std::optional<double> heartRateBpm) {
    // A sample that lies on a window's bound in exact arithmetic stays inside
    // it when the bound is worked out in floating point.
    constexpr double slack = 1e-9;
    const double perMs = frequency / 1000;
    const std::int64_t isoelectricFirst =
        static_cast<std::int64_t>(std::ceil(static_cast<double>(onset) - 10 * perMs - slack));
    const std::optional<double> isoelectric = meanOver(lead, isoelectricFirst, onset - 1);
    const double offsetMs = heartRateBpm && *heartRateBpm >= 120 ? 60 : 80;
    const double stPoint = static_cast<double>(end) + offsetMs * perMs;
    const std::optional<double> st =
        meanOver(lead, static_cast<std::int64_t>(std::ceil(stPoint - 4 * perMs - slack)),
                 static_cast<std::int64_t>(std::floor(stPoint + 4 * perMs + slack)));
    if (!isoelectric || !st) return std::nullopt;
    return *st - *isoelectric;
}

}  // namespace bench
