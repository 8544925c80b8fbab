// The adaptive meter over records made from the input: beats of any geometry,
// rhythm and type, with noise and runs of invalid samples, at several sampling
// frequencies and settings, written to a temporary folder and read back
// through the record library beat after beat, as stlog hands them over.
// Checks that every beat comes out once, in its order, and that a
// measurement lies where its beat is, in order (the isoelectric window, then
// J, then the ST point), with every number finite.
#include "record/annotation.h"
#include "record/recordWriter.h"
#include "record/signalReader.h"
#include "stmeasure/adaptiveMeter.h"
#include "stmeasure/tests/syntheticBeat.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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
    constexpr double frequencies[] = {128, 250, 360, 500, 1000};
    const double fs = frequencies[in.next() % 5];
    stmeasure::AdaptiveSettings settings;
    constexpr std::size_t averages[] = {1, 2, 3, 8, 16};
    settings.averageBeats = averages[in.next() % 5];
    if (in.next() % 2 == 1) settings.heartRatePerMinute = 30 + in.next();
    if (in.next() % 2 == 1) settings.stOffsetSeconds = in.next() / 1000.0;

    // The beats, one after another; the signal under them.
    std::vector<Planned> beats;
    std::vector<double> millivolts(static_cast<std::size_t>(fs), 0.0);  // a second before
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

        const auto onset = static_cast<std::int64_t>(millivolts.size());
        const auto length = static_cast<std::size_t>(std::lround(rr * fs));
        millivolts.resize(millivolts.size() + length, 0.0);
        for (std::size_t k = 0; k < length; ++k) {
            noiseState = noiseState * 1664525u + 1013904223u;
            const double uniform = static_cast<double>(noiseState >> 8) / 16777216.0 - 0.5;
            millivolts[static_cast<std::size_t>(onset) + k] =
                stmeasure::testing::beatMillivolts(geometry, static_cast<double>(k) / fs) +
                noise * uniform;
        }
        // Now and then the QRS lost to invalid samples.
        if (kind % 16 == 15)
            for (std::size_t k = 0; k < length && k < static_cast<std::size_t>(0.1 * fs); ++k)
                millivolts[static_cast<std::size_t>(onset) + k] = NAN;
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
    millivolts.resize(millivolts.size() + static_cast<std::size_t>(fs), 0.0);  // a second after

    record::RecordHeader header;
    header.recordName = "fuzz";
    header.samplingFrequency = fs;
    record::SignalSpec signal;
    signal.fileName = "fuzz.dat";
    signal.format = 16;
    signal.adcGain = adcPerMillivolt;
    signal.adcResolution = 16;
    header.signals.push_back(signal);
    std::vector<std::vector<int>> samples(1);
    samples[0].reserve(millivolts.size());
    for (double value : millivolts)
        samples[0].push_back(
            std::isnan(value) ? record::invalidSampleMark
                              : static_cast<int>(std::lround(
                                    std::fmin(32.0, std::fmax(-32.0, value)) * adcPerMillivolt)));
    record::setSampleSummaries(header, samples);
    if (!record::writeRecord(folder(), header, samples)) fail("cannot write the record");
    auto opened = record::openRecord("fuzz", {folder()});
    if (!opened) fail("cannot open the record written");
    auto reader = record::SignalReader::open(std::move(*opened));
    if (!reader) fail("cannot read the record written");

    stmeasure::AdaptiveMeter meter = stmeasure::makeAdaptiveMeter(settings, fs);
    std::vector<stmeasure::AdaptiveBeat> measured;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const stmeasure::AnnotatedBeat beat{beats[i].annotation, beats[i].code};
        std::optional<stmeasure::AnnotatedBeat> next;
        if (i + 1 < beats.size())
            next = stmeasure::AnnotatedBeat{beats[i + 1].annotation, beats[i + 1].code};
        if (!stmeasure::addBeat(meter, *reader, beat, next, measured))
            fail("a beat inside the record could not be read");
    }
    stmeasure::finishBeats(meter, measured);

    if (measured.size() != beats.size()) fail("a beat was lost or measured twice");
    // A span in samples, with two of slack for rounding.
    const auto samplesIn = [fs](double seconds) {
        return static_cast<std::int64_t>(seconds * fs) + 2;
    };
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const stmeasure::AdaptiveBeat& beat = measured[i];
        if (beat.beat.sample != beats[i].annotation) fail("the beats came out of order");
        if (!beat.measurement) continue;
        const stmeasure::StMeasurement& m = *beat.measurement;
        if (!beat.fiducialSample) fail("a measurement without a fiducial point");
        const std::int64_t fiducial = *beat.fiducialSample;
        if (!(m.isoelectricFirst < m.isoelectricEnd && m.isoelectricEnd <= m.jSample &&
              m.jSample <= m.stSample))
            fail("the isoelectric window, J and the ST point are out of order");
        if (m.jSample <= fiducial - 1 || m.jSample > fiducial + samplesIn(0.2))
            fail("J lies beyond its bounds from the fiducial point");
        if (m.isoelectricFirst < fiducial - samplesIn(0.5))
            fail("the isoelectric window lies too early");
        if (m.stSample > m.jSample + samplesIn(0.26)) fail("the ST point lies too far after J");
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
    return 0;
}
