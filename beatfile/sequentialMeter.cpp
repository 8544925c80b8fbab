// The window of each beat decoded from the file's bytes; the median taken
// on the digital samples and converted by the same table as the general
// way, so that every number comes out the same (see medianOfDigital).
#include "beatfile/sequentialMeter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace beatfile {

namespace {

constexpr int signal0 = 0;

}  // namespace

SequentialBeatMeter::SequentialBeatMeter(record::SequentialSignal signal, const record::SignalSpec& signal0Spec,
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
    const record::SignalSpec& spec = reader.header().signals[signal0];
    if (!std::isfinite(spec.adcGain) || spec.adcGain == 0.0) return std::nullopt;
    record::Result<record::SequentialSignal> signal = record::SequentialSignal::open(*layout);
    if (!signal) return std::nullopt;
    return SequentialBeatMeter(std::move(*signal), spec, samplesPerSecond);
}

std::optional<double> SequentialBeatMeter::medianOfDigital(std::size_t count) {
    // The valid samples, sorted: by insertion for a window of a dozen or so,
    // as at the usual frequencies.
    constexpr std::size_t insertionSortLimit = 64;
    int* const v = window_.data();
    std::size_t valid = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int sample = v[i];
        if (sample == record::invalidSampleMark) continue;
        std::size_t j = valid++;
        if (count <= insertionSortLimit)
            for (; j > 0 && sample < v[j - 1]; --j) v[j] = v[j - 1];
        v[j] = sample;
    }
    if (count > insertionSortLimit) std::sort(v, v + valid);
    if (valid == 0) return std::nullopt;
    // (sample - baseline) / gain keeps the order of the samples (a negative
    // gain reverses it): the middle values in millivolts are those of the
    // middle samples, and the mean of two is the same sum either way round.
    const std::size_t middle = valid / 2;
    if (valid % 2 != 0) return toMillivolts_(v[middle]);
    return (toMillivolts_(v[middle - 1]) + toMillivolts_(v[middle])) / 2;
}

record::Result<std::optional<BeatMeasurement>> SequentialBeatMeter::measure(std::int64_t beatSample) {
    // The window's samples that lie in the record and not after the beat:
    // what measureIsoline takes from the excerpt that the general way reads.
    const std::int64_t first = std::max<std::int64_t>(beatSample + windowOfSample0_.first, 0);
    const std::int64_t last = std::min(beatSample + windowOfSample0_.last, beatSample);
    if (last < first) return record::success(std::optional<BeatMeasurement>());
    if (const record::Result<bool> loaded = signal_.load(first, beatSample + 1); !loaded)
        return record::failure(loaded.error);
    const auto count = static_cast<std::size_t>(last - first + 1);
    if (window_.size() < count) window_.resize(count);
    signal_.decode(first, last + 1, window_.data());
    int atBeat = 0;
    signal_.decode(beatSample, beatSample + 1, &atBeat);

    const std::optional<double> isoline = medianOfDigital(count);
    if (!isoline) return record::success(std::optional<BeatMeasurement>());
    // An invalid sample converts to NaN, and its amplitude is 0.
    const double beatMillivolts = toMillivolts_(atBeat);
    return record::success(std::optional<BeatMeasurement>(
        BeatMeasurement{*isoline, std::isnan(beatMillivolts) ? 0.0 : beatMillivolts - *isoline}));
}

}  // namespace beatfile
