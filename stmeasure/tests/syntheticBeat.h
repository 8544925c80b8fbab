// Beats of known geometry for the tests: a P wave, a flat PR segment, a
// piecewise straight QRS (q, R, S) that ends at the J point with a kink,
// a straight ST segment of a given level and slope and a T wave. Header
// only, so that stlog's end-to-end tests draw the same beats.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace stmeasure::testing {

struct BeatGeometry {
    double qrsSeconds = 0.09;  // from the QRS onset to J
    double rMillivolts = 1.2;
    double sMillivolts = -0.4;
    double stMillivolts = 0.0;  // at J, relative to the PR segment
    double stSlopeMillivoltsPerSecond = 0.0;
    double tMillivolts = 0.3;
};

// The beat at seconds from its QRS onset, the PR segment at 0 mV.
inline double beatMillivolts(const BeatGeometry& beat, double seconds) {
    const double pi = 3.14159265358979323846;
    const auto bump = [pi](double t, double center, double width) {
        const double x = (t - center) / width;
        return std::fabs(x) < 0.5 ? 0.5 * (1 + std::cos(2 * pi * x)) : 0.0;
    };
    double value = 0.1 * bump(seconds, -0.15, 0.08);  // P wave
    const double w = beat.qrsSeconds;
    // q, R and S as corners of a polyline from the onset to J.
    const double corners[][2] = {{0, 0},
                                 {0.15 * w, -0.1},
                                 {0.4 * w, beat.rMillivolts},
                                 {0.7 * w, beat.sMillivolts},
                                 {w, beat.stMillivolts}};
    if (seconds >= 0 && seconds < w) {
        for (std::size_t i = 0; i + 1 < std::size(corners); ++i) {
            const double t0 = corners[i][0];
            const double t1 = corners[i + 1][0];
            if (seconds < t0 || seconds >= t1) continue;
            value +=
                corners[i][1] + (corners[i + 1][1] - corners[i][1]) * (seconds - t0) / (t1 - t0);
        }
    } else if (seconds >= w) {
        const double sinceJ = seconds - w;
        // The ST segment runs on under the T wave, which starts 100 ms after J.
        if (sinceJ < 0.35) value += beat.stMillivolts + beat.stSlopeMillivoltsPerSecond * sinceJ;
        value += beat.tMillivolts * bump(sinceJ, 0.18, 0.16);
    }
    return value;
}

// The true deviation after J: ST level at J + offset minus the PR level.
inline double trueDeviation(const BeatGeometry& beat, double secondsAfterJ) {
    return beat.stMillivolts + beat.stSlopeMillivoltsPerSecond * secondsAfterJ;
}

// One beat in a run of samples: sample i is at (i - onsetIndex) / samplesPerSecond.
inline std::vector<double> beatSamples(const BeatGeometry& beat, double samplesPerSecond,
                                       std::size_t onsetIndex, std::size_t count) {
    std::vector<double> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] =
            beatMillivolts(beat, (static_cast<double>(i) - static_cast<double>(onsetIndex)) /
                                     samplesPerSecond);
    return samples;
}

}  // namespace stmeasure::testing
