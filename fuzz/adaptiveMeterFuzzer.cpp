// The adaptive method over records made from the input: beats of any
// geometry, rhythm and type, with noise and runs of invalid samples, on one to
// three signals, at sampling frequencies from 100 Hz to some above the
// working rate, with the settings that stlog's options accept (average,
// ST offset, heart rate, reference rule and level, thresholds, the signals and
// their order, joint or per-signal fiducials), written to a temporary folder
// and read back through the record library beat after beat, as stlog hands
// them over. Checks that every beat comes out once on each signal, in its
// order, that a measurement lies where its beat is, in order (the isoelectric
// window, then J, then the ST point), with every number finite, and that the
// episodes lie in the record.
#include "record/annotation.h"
#include "record/recordWriter.h"
#include "record/signalReader.h"
#include "stmeasure/adaptiveMethod.h"
#include "stmeasure/tests/syntheticBeat.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int next() { return at_ < size_ ? data_[at_++] : 0; }
    bool left() const { return at_ < size_; }
    double unit() { return next() / 255.0; }  // 0 to 1
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void fail(const char* what) {
    std::fprintf(stderr, "adaptiveMeterFuzzer: %s\n", what);
    std::abort();
}

// One folder for the whole run (libFuzzer ends without running exit
// handlers, so it stays, a few hundred kB); each input's record replaces the
// last.
const std::string& folder() {
    static const std::string path = [] {
        char name[] = "/tmp/adaptiveMeterFuzzer.XXXXXX";
        const char* made = mkdtemp(name);
        if (made == nullptr) fail("cannot make a temporary folder");
        return std::string(made);
    }();
    return path;
}

struct Planned {
    std::int64_t annotation = 0;
    int code = record::annotationCode::normal;
};

constexpr double adcPerMillivolt = 1000;
constexpr std::size_t mostBeats = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    // Ordinary rates, the lowest accepted, and rates measured at a working rate.
    constexpr double frequencies[] = {128, 250, 360, 500, 1000, 100, 1500, 4000};
    const double fs = frequencies[in.next() % 8];
    const std::size_t signalCount = 1 + static_cast<std::size_t>(in.next() % 3);
    stmeasure::MethodSettings settings;
    // The signals asked for: each once, in an order of the input's.
    settings.signals.clear();
    for (std::size_t s = 0; s < signalCount; ++s) settings.signals.push_back(static_cast<int>(s));
    for (std::size_t s = signalCount; s-- > 1;)
        std::swap(settings.signals[s],
                  settings.signals[static_cast<std::size_t>(in.next()) % (s + 1)]);
    settings.signals.resize(1 + static_cast<std::size_t>(in.next()) % signalCount);
    settings.fiducials =
        in.next() % 2 == 1 ? stmeasure::FiducialRule::perSignal : stmeasure::FiducialRule::joint;
    // --average 1 to 1000.
    constexpr std::size_t averages[] = {1, 2, 3, 8, 16, 17, 64, 1000};
    settings.averageBeats = averages[in.next() % 8];
    // --hr 20 to 300, --st-offset 0 to 320 ms.
    if (in.next() % 2 == 1) settings.heartRatePerMinute = in.between(20, 300);
    if (in.next() % 2 == 1) settings.stOffsetSeconds = in.between(0, 0.32);
    // -u and -o above 0.
    settings.thresholds.elevationMillivolts = in.between(0.001, 2);
    settings.thresholds.depressionMillivolts = in.between(0.001, 2);
    // --reference start, record, or a level within what a signal records.
    switch (in.next() % 3) {
        case 0: settings.reference.rule = stmeasure::ReferenceRule::start; break;
        case 1: settings.reference.rule = stmeasure::ReferenceRule::wholeRecord; break;
        default:
            settings.reference.rule = stmeasure::ReferenceRule::given;
            settings.reference.givenMillivolts = in.between(-65.536, 65.536);
            break;
    }

    // The beats, one after another; the signals under them, each lead's
    // beat a scaled copy of the first's with its own noise.
    std::vector<Planned> beats;
    std::vector<std::vector<double>> millivolts(signalCount,
                                                std::vector<double>(static_cast<std::size_t>(fs),
                                                                    0.0));  // a second before
    const double leadScale[3] = {1, in.between(-1.5, 1.5), in.between(-1.5, 1.5)};
    std::uint32_t noiseState = 1;
    while (in.left() && beats.size() < mostBeats) {
        const double rr = in.between(0.25, 2.0);
        stmeasure::testing::BeatGeometry geometry;
        geometry.qrsSeconds = in.between(0.04, 0.2);
        geometry.rMillivolts = in.between(-2, 2);
        geometry.sMillivolts = in.between(-1.5, 0.5);
        geometry.stMillivolts = in.between(-0.5, 0.5);
        geometry.stSlopeMillivoltsPerSecond = in.between(-5, 5);
        geometry.tMillivolts = in.between(-0.6, 0.8);
        const int kind = in.next();
        const double noise = in.between(0, 0.3);
        noiseState = static_cast<std::uint32_t>(in.next()) * 2654435761u + 1;
        const double annotationOffset = in.between(-0.1, 0.1);

        const auto onset = static_cast<std::int64_t>(millivolts[0].size());
        const auto length = static_cast<std::size_t>(std::lround(rr * fs));
        for (std::size_t s = 0; s < signalCount; ++s) {
            std::vector<double>& lead = millivolts[s];
            lead.resize(lead.size() + length, 0.0);
            for (std::size_t k = 0; k < length; ++k) {
                noiseState = noiseState * 1664525u + 1013904223u;
                const double uniform = static_cast<double>(noiseState >> 8) / 16777216.0 - 0.5;
                lead[static_cast<std::size_t>(onset) + k] =
                    leadScale[s] *
                        stmeasure::testing::beatMillivolts(geometry, static_cast<double>(k) / fs) +
                    noise * uniform;
            }
            // Now and then the QRS lost to invalid samples, on one lead.
            if (kind % 16 == 15 && static_cast<std::size_t>(kind / 16) % signalCount == s)
                for (std::size_t k = 0; k < length && k < static_cast<std::size_t>(0.1 * fs); ++k)
                    lead[static_cast<std::size_t>(onset) + k] = NAN;
        }
        Planned beat;
        beat.annotation =
            std::max<std::int64_t>(0, onset + static_cast<std::int64_t>(annotationOffset * fs));
        if (!beats.empty() && beat.annotation < beats.back().annotation)
            beat.annotation = beats.back().annotation;
        beat.code = kind % 8 == 7 ? record::annotationCode::ventricularPremature
                                  : record::annotationCode::normal;
        beats.push_back(beat);
    }
    if (beats.empty()) return 0;
    for (std::vector<double>& lead : millivolts)
        lead.resize(lead.size() + static_cast<std::size_t>(fs), 0.0);  // a second after

    record::RecordHeader header;
    header.recordName = "fuzz";
    header.samplingFrequency = fs;
    std::vector<std::vector<int>> samples(signalCount);
    for (std::size_t s = 0; s < signalCount; ++s) {
        record::SignalSpec signal;
        signal.fileName = "fuzz.dat";
        signal.format = 16;
        signal.adcGain = adcPerMillivolt;
        signal.adcResolution = 16;
        header.signals.push_back(signal);
        samples[s].reserve(millivolts[s].size());
        for (double value : millivolts[s])
            samples[s].push_back(
                std::isnan(value)
                    ? record::invalidSampleMark
                    : static_cast<int>(
                          std::lround(std::fmin(32.0, std::fmax(-32.0, value)) * adcPerMillivolt)));
    }
    record::setSampleSummaries(header, samples);
    if (!record::writeRecord(folder(), header, samples)) fail("cannot write the record");
    auto opened = record::openRecord("fuzz", {folder()});
    if (!opened) fail("cannot open the record written");
    auto reader = record::SignalReader::open(std::move(*opened));
    if (!reader) fail("cannot read the record written");
    const std::int64_t recordLength = reader->length();

    stmeasure::AdaptiveMethod method(settings, fs);
    std::vector<stmeasure::MeasuredBeat> rows;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const stmeasure::AnnotatedBeat beat{beats[i].annotation, beats[i].code};
        std::optional<stmeasure::AnnotatedBeat> next;
        if (i + 1 < beats.size())
            next = stmeasure::AnnotatedBeat{beats[i + 1].annotation, beats[i + 1].code};
        if (!method.add(*reader, beat, next, rows))
            fail("a beat inside the record could not be read");
    }
    if (!method.finish(rows)) fail("the beats' end could not be measured");

    const std::size_t asked = settings.signals.size();
    if (rows.size() != beats.size() * asked) fail("a beat was lost or measured twice");
    // A span in samples, with two of slack for rounding and a working
    // sample's block for a rate brought down.
    const std::int64_t block = stmeasure::samplesPerBlock(fs);
    const auto samplesIn = [fs, block](double seconds) {
        return static_cast<std::int64_t>(seconds * fs) + 2 * block;
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const stmeasure::MeasuredBeat& row = rows[r];
        const std::size_t i = r / asked;
        if (row.index != i || row.signal != settings.signals[r % asked])
            fail("the rows came out of order");
        const stmeasure::AdaptiveBeat& beat = row.measured;
        if (beat.beat.sample != beats[i].annotation) fail("the beats came out of order");
        if (row.relativeMillivolts && !std::isfinite(*row.relativeMillivolts))
            fail("a relative deviation that is not a number");
        if (!beat.measurement) continue;
        if (!row.relativeMillivolts) fail("a measured beat without its relative deviation");
        const stmeasure::StMeasurement& m = *beat.measurement;
        if (!beat.fiducialSample) fail("a measurement without a fiducial point");
        const std::int64_t fiducial = *beat.fiducialSample;
        if (fiducial < 0 || fiducial >= recordLength) fail("a fiducial point outside the record");
        if (!(m.isoelectricFirst < m.isoelectricEnd && m.isoelectricEnd <= m.jSample &&
              m.jSample <= m.stSample))
            fail("the isoelectric window, J and the ST point are out of order");
        if (m.jSample < fiducial - block || m.jSample > fiducial + samplesIn(0.2))
            fail("J lies beyond its bounds from the fiducial point");
        if (m.isoelectricFirst < fiducial - samplesIn(0.5))
            fail("the isoelectric window lies too early");
        if (m.stSample > m.jSample + samplesIn(0.33)) fail("the ST point lies too far after J");
        if (std::llabs(fiducial - beat.beat.sample) > samplesIn(0.2))
            fail("the fiducial point lies far from the beat");
        for (double value :
             {m.isoelectricMillivolts, m.jMillivolts, m.stMillivolts, m.deviationMillivolts})
            if (!std::isfinite(value)) fail("a measurement that is not a number");
        // An unreadable beat is measured on the average, but has no baseline of its own.
        if (!std::isfinite(m.baselineMillivolts) &&
            beat.entry != stmeasure::AverageEntry::unreadable)
            fail("a readable beat without the baseline's move");
        if (beat.heartRatePerMinute && !(*beat.heartRatePerMinute > 0))
            fail("a heart rate that is not above 0");
    }
    for (const record::StEpisode& episode : method.episodes()) {
        if (std::find(settings.signals.begin(), settings.signals.end(), episode.signal) ==
            settings.signals.end())
            fail("an episode on a signal not measured");
        if (episode.onsetSample < 0 || episode.onsetSample > episode.endSample ||
            episode.endSample > recordLength + samplesIn(0.5))
            fail("an episode outside the record or ending before it begins");
        if (episode.extremeSample && (*episode.extremeSample < episode.onsetSample ||
                                      *episode.extremeSample > episode.endSample))
            fail("an episode's extreme outside it");
    }
    return 0;
}
