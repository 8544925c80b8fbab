// Formats beat records and measures the isoline and R amplitude that fill them.
#include "beatfile/beatRecords.h"

#include "numbers/fastFixed.h"
#include "numbers/printfFixed.h"

#include <algorithm>
#include <cmath>

namespace beatfile {

namespace {

constexpr double isolineWindowStartSeconds = 0.096;  // before the beat
constexpr double isolineWindowEndSeconds = 0.064;    // before the beat
// Keeps a window edge that lies exactly on a sample (0.096 s at 250 Hz is
// sample 24) from moving by the rounding error of the product.
constexpr double sampleEdgeTolerance = 1e-9;

}  // namespace

namespace {

// Millivolts with six decimals ("%.6f"): well past the four that a millivolt
// needs, and within what a single-precision read of a few millivolts keeps.
template <typename WriteMillivolts>
char* writeLine(char* out, const BeatRecord& beat, WriteMillivolts&& writeMillivoltsAt) {
    out = numbers::writeCount(out, beat.beatNumber);
    *out++ = ' ';
    out = writeMillivoltsAt(out, beat.isolineMillivolts);
    *out++ = ' ';
    out = numbers::writeCount(out, beat.sample);
    *out++ = ' ';
    out = numbers::writeCount(out, beat.rrSamples);
    *out++ = ' ';
    out = numbers::writeCount(out, beat.code);
    *out++ = ' ';
    out = writeMillivoltsAt(out, beat.rAmplitudeMillivolts);
    *out++ = '\n';
    return out;
}

}  // namespace

char* writeBeatRecord(char* out, const BeatRecord& beat) {
    return writeLine(out, beat, numbers::writeMillivolts);
}

char* writeBeatRecord(char* out, const BeatRecord& beat, numbers::MillivoltTexts& texts) {
    return writeLine(out, beat,
                     [&texts](char* at, double millivolts) { return texts.write(at, millivolts); });
}

namespace {

// An isoline window holds a dozen or so samples: sorting them by insertion
// costs less than nth_element's partitioning, and the middle values are the
// same numbers either way.
constexpr std::size_t insertionSortLimit = 64;

}  // namespace

// Only the middle one or two values need their sorted places: equal values
// are the same number whichever of them lands there.
std::optional<double> medianInPlace(std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    const std::size_t middle = values.size() / 2;
    if (values.size() <= insertionSortLimit) {
        double* const v = values.data();
        for (std::size_t i = 1; i < values.size(); ++i) {
            const double value = v[i];
            std::size_t j = i;
            for (; j > 0 && value < v[j - 1]; --j) v[j] = v[j - 1];
            v[j] = value;
        }
        if (values.size() % 2 != 0) return v[middle];
        return (v[middle - 1] + v[middle]) / 2;
    }
    const auto upper = values.begin() + static_cast<std::ptrdiff_t>(middle);
    std::nth_element(values.begin(), upper, values.end());
    if (values.size() % 2 != 0) return *upper;
    return (*std::max_element(values.begin(), upper) + *upper) / 2;
}

void appendBeatRecord(std::string& text, const BeatRecord& beat) {
    char line[beatLineRoom];
    text.append(line, static_cast<std::size_t>(writeBeatRecord(line, beat) - line));
}

std::string formatBeatRecord(const BeatRecord& beat) {
    std::string text;
    appendBeatRecord(text, beat);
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

std::optional<double> measureIsoline(const SignalExcerpt& signal, std::int64_t beatSample,
                                     double samplesPerSecond) {
    std::vector<double> values;
    return measureIsoline(signal, beatSample, samplesPerSecond, values);
}

std::optional<double> measureIsoline(const SignalExcerpt& signal, std::int64_t beatSample,
                                     double samplesPerSecond, std::vector<double>& values) {
    const SampleRange window = isolineWindow(beatSample, samplesPerSecond);
    values.clear();
    // The samples of the window that the excerpt holds, as at() picks them.
    const std::int64_t held = static_cast<std::int64_t>(signal.millivolts.size());
    const std::int64_t first = std::max(window.first, signal.firstSample);
    const std::int64_t last = std::min(window.last, signal.firstSample + held - 1);
    for (std::int64_t sample = first; sample <= last; ++sample) {
        const std::optional<double>& value =
            signal.millivolts[static_cast<std::size_t>(sample - signal.firstSample)];
        if (value && !std::isnan(*value)) values.push_back(*value);
    }
    return medianInPlace(values);
}

double rAmplitudeMillivolts(const SignalExcerpt& signal, std::int64_t beatSample,
                            double isolineMillivolts) {
    const std::optional<double> atBeat = signal.at(beatSample);
    return atBeat ? *atBeat - isolineMillivolts : 0.0;
}

}  // namespace beatfile
