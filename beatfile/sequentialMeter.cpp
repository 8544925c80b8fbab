// The window of each beat decoded from the file's bytes; the median taken
// on the digital samples and converted by the same table as the general
// way, so that every number comes out the same (see medianOfDigital).
#include "beatfile/sequentialMeter.h"

#include "beatfile/narrowRanks.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace beatfile {

namespace {

constexpr int signal0 = 0;

}  // namespace

SequentialBeatMeter::SequentialBeatMeter(record::SequentialSignal signal,
                                         const record::SignalSpec& signal0Spec,
                                         double samplesPerSecond)
    : signal_(std::move(signal)),
      toMillivolts_(signal0Spec),
      windowOfSample0_(isolineWindow(0, samplesPerSecond)) {}

std::optional<SequentialBeatMeter> openSequentialBeatMeter(const record::SignalReader& reader,
                                                           double samplesPerSecond) {
    const std::optional<record::PlainSignalLayout> layout = reader.plainLayout(signal0);
    if (!layout || layout->framesAvailable < reader.length()) return std::nullopt;
    // The median on digital samples needs a conversion that keeps their
    // order (or reverses it) and is a number for every valid sample.
    const record::SignalSpec& signal0Description = reader.header().signals[signal0];
    if (!std::isfinite(signal0Description.adcGain) || signal0Description.adcGain == 0.0)
        return std::nullopt;
    common::Result<record::SequentialSignal> signal = record::SequentialSignal::open(*layout);
    if (!signal) return std::nullopt;
    return SequentialBeatMeter(std::move(*signal), signal0Description, samplesPerSecond);
}

std::optional<double> SequentialBeatMeter::medianOfDigital(std::size_t count) {
    int* const v = window_.data();
    // The usual window: every sample valid and close to the first.
    int low = 0;
    int high = 0;
    if (middleRanksNearFirst(v, count, record::invalidSampleMark, low, high)) {
        if (count % 2 != 0) return toMillivolts_(low);
        return (toMillivolts_(low) + toMillivolts_(high)) / 2;
    }
    std::size_t valid = 0;  // the valid samples first, without a branch
    for (std::size_t i = 0; i < count; ++i) {
        const int sample = v[i];
        v[valid] = sample;
        valid += sample != record::invalidSampleMark ? 1 : 0;
    }
    if (valid == 0) return std::nullopt;
    const std::size_t lowMiddle = (valid - 1) / 2;  // the middle sample, or the lower of two
    const std::size_t highMiddle = valid / 2;
    if (const std::optional<std::pair<int, int>> middle =
            narrowRanks(v, valid, lowMiddle, highMiddle)) {
        std::tie(low, high) = *middle;
    } else {
        // A window of a dozen or so samples (at the usual frequencies) sorts
        // quickest by insertion.
        constexpr std::size_t insertionSortLimit = 64;
        if (valid <= insertionSortLimit) {
            for (std::size_t i = 1; i < valid; ++i) {
                const int sample = v[i];
                std::size_t j = i;
                for (; j > 0 && sample < v[j - 1]; --j) v[j] = v[j - 1];
                v[j] = sample;
            }
        } else {
            std::sort(v, v + valid);
        }
        low = v[lowMiddle];
        high = v[highMiddle];
    }
    // (sample - baseline) / gain keeps the order of the samples (a negative
    // gain reverses it): the middle values in millivolts are those of the
    // middle samples, and the mean of two is the same sum either way round.
    if (lowMiddle == highMiddle) return toMillivolts_(low);
    return (toMillivolts_(low) + toMillivolts_(high)) / 2;
}

common::Result<std::optional<BeatMeasurement>> SequentialBeatMeter::measure(
    std::int64_t beatSample) {
    // The window's samples that lie in the record and not after the beat:
    // what measureIsoline takes from the excerpt that the general way reads.
    const std::int64_t first = std::max<std::int64_t>(beatSample + windowOfSample0_.first, 0);
    const std::int64_t last = std::min(beatSample + windowOfSample0_.last, beatSample);
    if (last < first) return common::success(std::optional<BeatMeasurement>());
    if (const common::Status loaded = signal_.load(first, beatSample + 1); !loaded)
        return common::failure(loaded.error);
    const auto count = static_cast<std::size_t>(last - first + 1);
    if (window_.size() < count) window_.resize(count);
    signal_.decode(first, last + 1, window_.data());
    int atBeat = 0;
    signal_.decode(beatSample, beatSample + 1, &atBeat);

    const std::optional<double> isoline = medianOfDigital(count);
    if (!isoline) return common::success(std::optional<BeatMeasurement>());
    // An invalid sample converts to NaN, and its amplitude is 0.
    const double beatMillivolts = toMillivolts_(atBeat);
    return common::success(std::optional<BeatMeasurement>(
        BeatMeasurement{*isoline, std::isnan(beatMillivolts) ? 0.0 : beatMillivolts - *isoline}));
}

}  // namespace beatfile
