// Formats beat records and measures the isoline and R amplitude that fill them.
#include "beatfile/beatRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace beatfile {

namespace {

constexpr double isolineWindowStartSeconds = 0.096;  // before the beat
constexpr double isolineWindowEndSeconds = 0.064;    // before the beat
// Keeps a window edge that lies exactly on a sample (0.096 s at 250 Hz is
// sample 24) from moving by the rounding error of the product.
constexpr double sampleEdgeTolerance = 1e-9;

// Six decimals: well past the four that a millivolt needs, and within what
// a single-precision read of a few millivolts keeps.
std::string millivoltText(double millivolts) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", millivolts);
    // A value that rounds to zero from below would print as "-0.000000".
    if (std::strcmp(text, "-0.000000") == 0) return "0.000000";
    return text;
}

}  // namespace

std::string formatBeatRecord(const BeatRecord& beat) {
    return std::to_string(beat.beatNumber) + ' ' + millivoltText(beat.isolineMillivolts) + ' ' +
           std::to_string(beat.sample) + ' ' + std::to_string(beat.rrSamples) + ' ' +
           std::to_string(beat.code) + ' ' + millivoltText(beat.rAmplitudeMillivolts) + '\n';
}

std::string formatBeatRecords(const std::vector<BeatRecord>& beats) {
    std::string text;
    for (const BeatRecord& beat : beats) text += formatBeatRecord(beat);
    return text;
}

std::optional<double> SignalExcerpt::at(std::int64_t sample) const {
    if (sample < firstSample) return std::nullopt;
    const auto index = static_cast<std::uint64_t>(sample - firstSample);
    if (index >= millivolts.size()) return std::nullopt;
    const std::optional<double>& value = millivolts[static_cast<std::size_t>(index)];
    if (value && std::isnan(*value)) return std::nullopt;
    return value;
}

SampleRange isolineWindow(std::int64_t beatSample, double samplesPerSecond) {
    // Only samples whose time lies within the window count: the earliest is
    // at most 96 ms before the beat, the latest at least 64 ms before it.
    const auto before = [&](double seconds, bool roundUp) {
        const double samples = seconds * samplesPerSecond;
        return static_cast<std::int64_t>(roundUp ? std::ceil(samples - sampleEdgeTolerance)
                                                 : std::floor(samples + sampleEdgeTolerance));
    };
    return SampleRange{beatSample - before(isolineWindowStartSeconds, false),
                       beatSample - before(isolineWindowEndSeconds, true)};
}

std::optional<double> medianOfValid(std::vector<std::optional<double>> values) {
    std::vector<double> present;
    present.reserve(values.size());
    for (const auto& value : values)
        if (value && !std::isnan(*value)) present.push_back(*value);
    if (present.empty()) return std::nullopt;
    std::sort(present.begin(), present.end());
    const std::size_t middle = present.size() / 2;
    if (present.size() % 2 != 0) return present[middle];
    return (present[middle - 1] + present[middle]) / 2;
}

std::optional<double> measureIsoline(const SignalExcerpt& signal, std::int64_t beatSample,
                                     double samplesPerSecond) {
    const SampleRange window = isolineWindow(beatSample, samplesPerSecond);
    std::vector<std::optional<double>> values;
    for (std::int64_t sample = window.first; sample <= window.last; ++sample)
        values.push_back(signal.at(sample));
    return medianOfValid(std::move(values));
}

double rAmplitudeMillivolts(const SignalExcerpt& signal, std::int64_t beatSample, double isolineMillivolts) {
    const std::optional<double> atBeat = signal.at(beatSample);
    return atBeat ? *atBeat - isolineMillivolts : 0.0;
}

}  // namespace beatfile
