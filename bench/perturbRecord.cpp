// Writes a changed copy of a record and one of its annotation files, to see
// how far the ST figures depend on what the records happen to be like: the
// signals resampled to another frequency (cubic interpolation, the
// annotations moved with them), with white noise and a breathing-like
// baseline wander added (in mV, through each signal's gain). The copy is
// written in format 16, so that nothing added is clipped.
//   perturbRecord IN_FOLDER RECORD ANNOTATOR OUT_FOLDER FREQUENCY NOISE_MV WANDER_MV SEED
#include "record/annotation.h"
#include "record/annotationFile.h"
#include "files/byteFile.h"
#include "record/recordWriter.h"
#include "record/signalFormat.h"
#include "record/signalReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

struct Change {
    double frequency = 0.0;  // samples per second of the copy
    double noiseMv = 0.0;    // standard deviation of the white noise
    double wanderMv = 0.0;   // amplitude of the slower of the wander's two waves
    unsigned seed = 1;
};

// Catmull-Rom interpolation of samples at a fractional index; an invalid
// sample among the four it uses makes the result invalid.
double interpolate(const std::vector<int>& samples, double at, const record::SignalSpec& signal,
                   bool& valid) {
    const auto last = static_cast<std::int64_t>(samples.size()) - 1;
    const auto i = static_cast<std::int64_t>(std::floor(at));
    const double f = at - static_cast<double>(i);
    double p[4];
    for (int k = 0; k < 4; ++k) {
        const std::int64_t index = std::min(std::max<std::int64_t>(i - 1 + k, 0), last);
        const int sample = samples[static_cast<std::size_t>(index)];
        if (record::isInvalidSample(signal, sample)) {
            valid = false;
            return 0.0;
        }
        p[k] = sample;
    }
    valid = true;
    return p[1] + 0.5 * f *
                      (p[2] - p[0] +
                       f * (2.0 * p[0] - 5.0 * p[1] + 4.0 * p[2] - p[3] +
                            f * (3.0 * (p[1] - p[2]) + p[3] - p[0])));
}

std::vector<int> changedSignal(const std::vector<int>& samples, const record::SignalSpec& signal,
                               double fromFrequency, const Change& change, std::int64_t length,
                               std::mt19937_64& random) {
    std::normal_distribution<double> noise(0.0, change.noiseMv);
    std::uniform_real_distribution<double> phase(0.0, 2.0 * pi);
    const double slowPhase = phase(random), fastPhase = phase(random);
    std::vector<int> out(static_cast<std::size_t>(length));
    for (std::int64_t n = 0; n < length; ++n) {
        const double seconds = static_cast<double>(n) / change.frequency;
        bool valid = false;
        const double value = interpolate(samples, seconds * fromFrequency, signal, valid);
        if (!valid) {
            out[static_cast<std::size_t>(n)] = record::invalidSampleMark;
            continue;
        }
        const double wander =
            change.wanderMv * (std::sin(2.0 * pi * 0.15 * seconds + slowPhase) +
                               0.5 * std::sin(2.0 * pi * 0.37 * seconds + fastPhase));
        const double added = (change.noiseMv > 0.0 ? noise(random) : 0.0) + wander;
        const double digital = std::round(value + added * signal.adcGain);
        out[static_cast<std::size_t>(n)] =
            static_cast<int>(std::min(32767.0, std::max(-32767.0, digital)));
    }
    return out;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "perturbRecord: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 9) {
        std::fprintf(stderr,
                     "usage: perturbRecord IN_FOLDER RECORD ANNOTATOR OUT_FOLDER FREQUENCY "
                     "NOISE_MV WANDER_MV SEED\n");
        return 1;
    }
    const std::vector<std::string> folders{argv[1]};
    const std::string name = argv[2], annotator = argv[3], outFolder = argv[4];
    Change change;
    change.frequency = std::atof(argv[5]);
    change.noiseMv = std::atof(argv[6]);
    change.wanderMv = std::atof(argv[7]);
    change.seed = static_cast<unsigned>(std::strtoul(argv[8], nullptr, 10));
    if (!(change.frequency > 0.0) || change.noiseMv < 0.0) {
        return fail("the frequency must be above 0 and the noise at least 0");
    }

    auto opened = record::openRecord(name, folders);
    if (!opened) {
        return fail(opened.error);
    }
    record::RecordHeader header = opened->header;
    if (!header.segments.empty()) {
        return fail("a multi-segment record is not supported");
    }
    std::vector<int> signals;
    for (std::size_t k = 0; k < header.signals.size(); ++k) {
        if (header.signals[k].samplesPerFrame != 1) {
            return fail("a signal with several samples per frame is not supported");
        }
        signals.push_back(static_cast<int>(k));
    }
    auto window = record::readDigital(name, folders, signals, 0, header.sampleCount);
    if (!window) {
        return fail(window.error);
    }
    const double fromFrequency = header.samplingFrequency;
    const auto length = static_cast<std::int64_t>(
        std::floor(static_cast<double>(window->sampleCount()) * change.frequency / fromFrequency));

    std::mt19937_64 random(change.seed);
    std::vector<std::vector<int>> out;
    for (std::size_t k = 0; k < header.signals.size(); ++k) {
        out.push_back(changedSignal(window->samples[k], header.signals[k], fromFrequency, change,
                                    length, random));
    }
    header.samplingFrequency = change.frequency;
    header.counterFrequency = 0.0;
    for (record::SignalSpec& signal : header.signals) {
        signal.fileName = name + ".dat";
        signal.format = 16;
        signal.byteOffset = 0;
        signal.skew = 0;
        signal.blockSize = 0;
    }
    record::setSampleSummaries(header, out);
    if (auto written = record::writeRecord(outFolder, header, out); !written) {
        return fail(written.error);
    }

    auto annotations = record::readAnnotationFile(name, annotator, folders);
    if (!annotations) {
        return fail(annotations.error);
    }
    std::vector<record::Annotation> moved = annotations->annotations;
    for (record::Annotation& annotation : moved) {
        annotation.sample =
            std::llround(static_cast<double>(annotation.sample) * change.frequency / fromFrequency);
    }
    const std::string target = outFolder + "/" + name + "." + annotator;
    auto bytes = record::encodeAnnotations(moved, target);
    if (!bytes) {
        return fail(bytes.error);
    }
    if (auto written = files::writeWholeFile(target, *bytes); !written) {
        return fail(written.error);
    }
    return 0;
}
