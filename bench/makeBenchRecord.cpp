// Writes the benchmark's record 100 (two 212 signals at 360 Hz, an ECG-like
// wave with a beat every 0.8 s) and a beat file 100.qrs of evenly spread
// beats, through the record library's own writer.
//   makeBenchRecord FOLDER SECONDS BEATS
#include "record/recordWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double samplesPerSecond = 360.0;
constexpr int adcZero = 1024;
constexpr double adcGain = 200.0;    // ADC units per mV
constexpr int samplesPerBeat = 288;  // 75 beats per minute
constexpr int qrsHalfWidth = 12;     // samples
constexpr double qrsPeakMillivolts = 1.2;
constexpr double stLevelMillivolts = 0.15;  // from 20 to 60 samples after the peak
constexpr double pi = 3.14159265358979323846;

int adcOf(double millivolts) {
    return adcZero + static_cast<int>(std::lround(millivolts * adcGain));
}

// One signal: a slow baseline wander, a triangular QRS, a raised ST segment.
std::vector<int> ecgLike(std::size_t length, double scale) {
    std::vector<int> samples(length);
    for (std::size_t i = 0; i < length; ++i) {
        const int inBeat = static_cast<int>(i % samplesPerBeat);
        double mv = 0.05 * std::sin(2.0 * pi * static_cast<double>(i) / (samplesPerSecond * 7.0));
        const int fromPeak = std::abs(inBeat - qrsHalfWidth);
        if (fromPeak < qrsHalfWidth)
            mv += qrsPeakMillivolts * (1.0 - fromPeak / double(qrsHalfWidth));
        if (inBeat >= qrsHalfWidth + 20 && inBeat < qrsHalfWidth + 60) mv += stLevelMillivolts;
        samples[i] = adcOf(mv * scale);
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: makeBenchRecord FOLDER SECONDS BEATS\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    const auto length = static_cast<std::size_t>(std::atof(argv[2]) * samplesPerSecond);
    const int beats = std::atoi(argv[3]);

    record::RecordHeader header;
    header.recordName = "100";
    header.samplingFrequency = samplesPerSecond;
    for (const char* description : {"MLII", "V5"}) {
        record::SignalSpec signal;
        signal.fileName = "100.dat";
        signal.format = 212;
        signal.adcGain = adcGain;
        signal.adcResolution = 11;
        signal.adcZero = adcZero;
        signal.baseline = adcZero;
        signal.description = description;
        header.signals.push_back(signal);
    }
    const std::vector<std::vector<int>> samples = {ecgLike(length, 1.0), ecgLike(length, 0.6)};
    record::setSampleSummaries(header, samples);
    if (const auto written = record::writeRecord(folder, header, samples); !written) {
        std::fprintf(stderr, "makeBenchRecord: %s\n", written.error.c_str());
        return 2;
    }

    // Six numbers a beat; the isoline (slot 1) is 0 mV, the sample (slot 2)
    // is a QRS peak, spread evenly over the whole record.
    std::ofstream qrs(folder + "/100.qrs");
    const std::size_t spacing =
        length / static_cast<std::size_t>(beats) / samplesPerBeat * samplesPerBeat;
    for (int b = 0; b < beats; ++b)
        qrs << "0 0 " << static_cast<std::size_t>(b) * spacing + qrsHalfWidth << " 0 0 0\n";
    return qrs ? 0 : 2;
}
