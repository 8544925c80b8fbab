// The wave timings and bump shapes of one heartbeat.
#include "ecgsynth/demo/waveModel.h"

#include <cmath>

#include "ecgsynth/smoothCurve.h"

namespace ecgsynth {
namespace {

// A wave as a bump: centre and half-width in seconds from the R peak.
struct BumpTiming {
    double centreSeconds;
    double halfWidthSeconds;
};

constexpr BumpTiming pTiming{-0.165, 0.050};
constexpr BumpTiming qTiming{-0.030, 0.012};
constexpr BumpTiming rTiming{0.000, 0.024};
constexpr BumpTiming sTiming{0.020, 0.013};

// Rounding slack for the sums below, far under one sample.
constexpr double timingSlackSeconds = 1e-12;
static_assert(pTiming.centreSeconds + pTiming.halfWidthSeconds <=
                  prSegmentStartSeconds + timingSlackSeconds,
              "the P wave must be over before the PR segment");
static_assert(qTiming.centreSeconds - qTiming.halfWidthSeconds >=
                  prSegmentEndSeconds - timingSlackSeconds,
              "the Q wave must not begin inside the PR segment");
static_assert(sTiming.centreSeconds + sTiming.halfWidthSeconds <=
                      qrsEndSeconds + timingSlackSeconds &&
                  rTiming.centreSeconds + rTiming.halfWidthSeconds <= qrsEndSeconds,
              "the QRS must be over by qrsEndSeconds");

// The ST level rises underneath the R and S waves.
constexpr double stRiseStartSeconds = 0.0;
constexpr double stRiseEndSeconds = qrsEndSeconds - 0.003;

// The T wave at an RR interval of 0.8 s (75 per minute); at other rates its
// times scale with the square root of the RR interval (Bazett).
constexpr double referenceRrSeconds = 0.8;
constexpr double tStartAtReferenceSeconds = 0.170;
constexpr double tEndAtReferenceSeconds = 0.390;
constexpr double tPeakFraction = 0.6;  // a slow rise and a quicker fall

// (1 - u^2)^3 on |u| < 1, else 0: its value and first two derivatives vanish
// at the ends, so the waves join the flat parts without a kink.
double bump(double u) {
    if (u <= -1.0 || u >= 1.0) {
        return 0.0;
    }
    const double w = 1.0 - u * u;
    return w * w * w;
}

double wave(const BumpTiming& timing, double timeSeconds) {
    return bump((timeSeconds - timing.centreSeconds) / timing.halfWidthSeconds);
}

double rateScale(double rrSeconds) { return std::sqrt(rrSeconds / referenceRrSeconds); }

struct TTiming {
    double startSeconds;
    double peakSeconds;
    double endSeconds;
};

TTiming tTiming(double rrSeconds) {
    const double scale = rateScale(rrSeconds);
    const double start = tStartAtReferenceSeconds * scale;
    const double end = tEndAtReferenceSeconds * scale;
    return {start, start + tPeakFraction * (end - start), end};
}

double tWave(const TTiming& t, double timeSeconds) {
    if (timeSeconds < t.peakSeconds) {
        return bump((timeSeconds - t.peakSeconds) / (t.peakSeconds - t.startSeconds));
    }
    return bump((timeSeconds - t.peakSeconds) / (t.endSeconds - t.peakSeconds));
}

// 0 before the QRS, 1 from the end of the QRS to the start of the T wave, and
// back to 0 by the T wave's peak: the ST deviation merges into the T wave.
double stProfile(const TTiming& t, double timeSeconds) {
    if (timeSeconds < t.startSeconds) {
        return smoothStep((timeSeconds - stRiseStartSeconds) /
                          (stRiseEndSeconds - stRiseStartSeconds));
    }
    return 1.0 - smoothStep((timeSeconds - t.startSeconds) / (t.peakSeconds - t.startSeconds));
}

}  // namespace

WaveSpan beatSpanSeconds(double rrSeconds) {
    return {pTiming.centreSeconds - pTiming.halfWidthSeconds, tTiming(rrSeconds).endSeconds};
}

double beatValueMv(const LeadShape& lead, double timeSeconds, double rrSeconds, double stMv,
                   double amplitudeScale) {
    const TTiming t = tTiming(rrSeconds);
    const double waves = lead.pMv * wave(pTiming, timeSeconds) +
                         lead.qMv * wave(qTiming, timeSeconds) +
                         lead.rMv * wave(rTiming, timeSeconds) +
                         lead.sMv * wave(sTiming, timeSeconds) + lead.tMv * tWave(t, timeSeconds);
    return amplitudeScale * waves + lead.stShare * stMv * stProfile(t, timeSeconds);
}

}  // namespace ecgsynth
