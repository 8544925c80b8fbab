// One beat, probe by probe, through the code that stana and rdsamp run: the
// window's text from the screener's sampler, the window resolved as rdsamp
// resolves -f and -t, the line from rdsamp's physical output and its
// second number read by the screener's answer-file reader. Only the process,
// the shell and the file between them are left out.
#include "stlog/beatMeter.h"

#include "stana/answerFile.h"
#include "stana/beatDecision.h"
#include "stana/sampler.h"
#include "stana/stPoints.h"
#include "rdsamp/sampleLines.h"
#include "record/sampleSpan.h"
#include "record/timeString.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace stlog {

namespace {

std::optional<double> present(double millivolts) {
    return std::isnan(millivolts) ? std::nullopt : std::optional<double>(millivolts);
}

}  // namespace

BeatMeter::BeatMeter(record::SignalReader& reader, const stana::STAnaConfig& settings, int signal)
    : reader_(reader), settings_(settings), signal_(signal) {}

PointReading BeatMeter::probe(stana::PointKind kind, double beatSample) {
    PointReading reading;
    reading.seconds = stana::pointPosition(kind, beatSample, settings_.HR);
    const double frequency = reader_.header().samplingFrequency;
    const std::int64_t length = reader_.length();

    const stana::SamplerWindow asked = stana::samplerWindow(kind, beatSample, settings_.HR);
    if (const auto start = record::parseTime(asked.fromTime, frequency, length))
        reading.sample = *start;

    const common::Result<record::SampleSpan> window =
        record::resolveSpan({asked.fromTime, asked.toTime, std::nullopt}, frequency, length);
    // rdsamp writes nothing for a window that it cannot or need not read.
    if (!window || window->end <= window->first) return reading;
    if (!reader_.checkWindow({signal_}, window->first, window->end)) return reading;
    const common::Result<record::DigitalWindow> first =
        reader_.readDigital({signal_}, window->first, window->first + 1);
    if (!first) return reading;

    std::string lines;
    rdsamp::appendSampleLines(lines, rdsamp::OutputUnits::physical, reader_.header(), *first);
    std::istringstream answer(lines);
    answer.imbue(std::locale::classic());
    reading.millivolts = present(stana::answerSampleValue(answer));
    return reading;
}

BeatLogRow BeatMeter::measure(const LoggedBeat& beat) {
    const double beatSample = static_cast<double>(beat.sample);
    BeatLogRow row;
    row.beatNumber = beat.number;
    row.beatSample = beatSample;
    row.beatSeconds = beatSample * stana::secondsPerSample;
    row.isolineMillivolts = static_cast<double>(beat.isoline);
    row.j = probe(stana::PointKind::J, beatSample);
    row.st = probe(stana::PointKind::ST, beatSample);

    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const stana::BeatMeasurement measurement{beatSample, row.isolineMillivolts,
                                             row.j.millivolts.value_or(notANumber),
                                             row.st.millivolts.value_or(notANumber)};
    const stana::BeatDecision decision = stana::decideBeat(measurement, settings_);
    row.verdict = decision.verdict;
    row.meanMillivolts = decision.meanMillivolts;
    // The screener works the deviation out only for a beat beyond a threshold;
    // for the others the log takes the expression of its elevation (that of
    // its depression gives the same bits: negations are exact).
    row.deviationMillimetres =
        std::isnan(decision.deviationMillimetres)
            ? (decision.meanMillivolts - row.isolineMillivolts) * stana::millimetresPerMillivolt
            : decision.deviationMillimetres;
    return row;
}

SignalStrip BeatMeter::strip(const BeatLogRow& row) {
    const double frequency = reader_.header().samplingFrequency;
    const auto clamp = [this](double sample) {
        if (!(sample > 0)) return std::int64_t{0};
        if (sample >= static_cast<double>(reader_.length())) return reader_.length();
        return static_cast<std::int64_t>(sample);
    };
    // The samples nearest to both ends: 72 before and 144 after a beat at 360 Hz.
    const std::int64_t first =
        clamp(std::round((row.beatSeconds - stripBeforeSeconds) * frequency));
    const std::int64_t end =
        clamp(std::round((row.beatSeconds + stripAfterSeconds) * frequency) + 1);
    SignalStrip strip;
    strip.firstSample = first;
    if (end <= first) return strip;
    const common::Result<record::DigitalWindow> window = reader_.readDigital({signal_}, first, end);
    if (!window) return strip;
    const record::SignalSpec& signal = reader_.header().signals[static_cast<std::size_t>(signal_)];
    for (int sample : window->samples.front()) {
        const double millivolts = record::toPhysical(signal, sample);
        strip.millivolts.push_back(present(millivolts));
    }
    return strip;
}

}  // namespace stlog
