#include "bench/fiducialErrors.h"

#include "bench/markMatching.h"
#include "bench/markedSt.h"

namespace bench {

namespace {

double msOf(double samples, double frequency) { return samples * 1000 / frequency; }

}  // namespace

SourceErrors logErrors(const std::vector<QrsMark>& marked, const std::vector<LogRow>& leadRows,
                       double frequency, const std::vector<double>* lead) {
    SourceErrors errors;
    const std::int64_t bound = matchBoundSamples(frequency);
    for (const QrsMark& mark : marked) {
        const std::optional<std::size_t> found = nearestRow(leadRows, mark.peak, bound);
        if (!found) {
            ++errors.unmatched;
            continue;
        }
        const LogRow& row = leadRows[*found];
        if (row.jSample && mark.end)
            errors.jMs.push_back(msOf(*row.jSample - static_cast<double>(*mark.end), frequency));
        if (row.onsetSample && mark.onset)
            errors.onsetMs.push_back(
                msOf(*row.onsetSample - static_cast<double>(*mark.onset), frequency));
        if (lead && row.deviationMv && mark.onset && mark.end) {
            const std::optional<double> reference =
                markedDeviation(*lead, frequency, *mark.onset, *mark.end, row.heartRateBpm);
            if (reference) errors.stMv.push_back(*row.deviationMv - *reference);
        }
    }
    return errors;
}

SourceErrors markErrors(const std::vector<QrsMark>& marked,
                        const std::vector<std::vector<QrsMark>>& channels, double frequency) {
    SourceErrors errors;
    const std::int64_t bound = matchBoundSamples(frequency);
    for (const QrsMark& mark : marked) {
        const std::optional<QrsMark> found = spanOverChannels(channels, mark.peak, bound);
        if (!found) {
            ++errors.unmatched;
            continue;
        }
        if (found->end && mark.end)
            errors.jMs.push_back(msOf(static_cast<double>(*found->end - *mark.end), frequency));
        if (found->onset && mark.onset)
            errors.onsetMs.push_back(
                msOf(static_cast<double>(*found->onset - *mark.onset), frequency));
    }
    return errors;
}

void addErrors(SourceErrors& a, const SourceErrors& b) {
    a.jMs.insert(a.jMs.end(), b.jMs.begin(), b.jMs.end());
    a.onsetMs.insert(a.onsetMs.end(), b.onsetMs.begin(), b.onsetMs.end());
    a.stMv.insert(a.stMv.end(), b.stMv.begin(), b.stMv.end());
    a.unmatched += b.unmatched;
}

}  // namespace bench
