// Wave shapes of the ambulatory beat: polynomial bumps of compact support, so
// only + - * / are needed and every platform computes the same bits.
#include "ecgsynth/ambulatory/ambulatoryBeat.h"

#include "ecgsynth/ambulatory/ambulatoryLayout.h"
#include "ecgsynth/smoothCurve.h"

namespace ecgsynth::ambulatory {
namespace {

// (1 - u^2)^3: smooth ends, for the slow waves.
double smoothBump(double u) {
    if (u <= -1.0 || u >= 1.0) {
        return 0.0;
    }
    const double w = 1.0 - u * u;
    return w * w * w;
}

// (1 - u^2)^2: a visible kink where it ends, as the QRS has at the J point.
double sharpBump(double u) {
    if (u <= -1.0 || u >= 1.0) {
        return 0.0;
    }
    const double w = 1.0 - u * u;
    return w * w;
}

double at(double timeSeconds, double centre, double halfWidth) {
    return (timeSeconds - centre) / halfWidth;
}

constexpr double pWaveSeconds = 0.10;
constexpr double atrialCentreSeconds = -0.04;
constexpr double atrialHalfWidthSeconds = 0.14;
// Fractions of the QRS width: centre and half-width of Q, R and S; the S
// wave ends at the J point.
constexpr double qCentre = 0.12, qHalf = 0.12;
constexpr double rCentre = 0.42, rHalf = 0.30;
constexpr double sCentre = 0.72, sHalf = 0.28;
static_assert(sCentre + sHalf <= 1.0 && rCentre + rHalf <= 1.0 && qCentre - qHalf >= 0.0,
              "the QRS waves lie between onset and J");
// The ectopic QRS: one wide deflection and a smaller one against it.
constexpr double mainCentre = 0.40, mainHalf = 0.40;
constexpr double backCentre = 0.80, backHalf = 0.20;
constexpr double backShare = -0.35;
// The ST level rises under the second half of the QRS.
constexpr double stRiseFrom = 0.5;

double qrsSeconds(const AmbulatoryBeat& beat) {
    return static_cast<double>(beat.jSample - beat.onsetSample) / samplesPerSecond;
}

// 1 from the J point to the T wave's start, then down to 0 by its peak: the
// ST segment merges into the T wave.
double stFade(const AmbulatoryBeat& beat, double timeSeconds) {
    if (timeSeconds < beat.tStartSeconds) {
        return 1.0;
    }
    return 1.0 - smoothStep((timeSeconds - beat.tStartSeconds) /
                            (beat.tPeakSeconds - beat.tStartSeconds));
}

double tWave(const AmbulatoryBeat& beat, double timeSeconds) {
    if (timeSeconds < beat.tPeakSeconds) {
        return smoothBump((timeSeconds - beat.tPeakSeconds) /
                          (beat.tPeakSeconds - beat.tStartSeconds));
    }
    return smoothBump((timeSeconds - beat.tPeakSeconds) / (beat.tEndSeconds - beat.tPeakSeconds));
}

}  // namespace

BeatExtent beatExtent(const AmbulatoryBeat& beat) {
    const double atrialStart = atrialCentreSeconds - atrialHalfWidthSeconds;
    const double start =
        beat.ectopic ? 0.0 : (-beat.prSeconds < atrialStart ? -beat.prSeconds : atrialStart);
    return {start, beat.tEndSeconds};
}

double qrsWavesMv(const LeadForm& lead, const AmbulatoryBeat& beat, int signal,
                  double timeSeconds) {
    const double width = qrsSeconds(beat);
    // An axis shift turns the ventricles' vector against the lead; the atria's
    // small waves are left as they were, so that the PR level stays put.
    const double axis = beat.qrsScale[signal];
    if (beat.ectopic) {
        return axis * lead.ectopicMv *
               (sharpBump(at(timeSeconds, mainCentre * width, mainHalf * width)) +
                backShare * sharpBump(at(timeSeconds, backCentre * width, backHalf * width)));
    }
    const double halfP = pWaveSeconds / 2;
    const double atrial =
        lead.pMv * smoothBump(at(timeSeconds, -beat.prSeconds + halfP, halfP)) +
        lead.atrialMv * smoothBump(at(timeSeconds, atrialCentreSeconds, atrialHalfWidthSeconds));
    const double qrs =
        lead.qMv * sharpBump(at(timeSeconds, qCentre * width, qHalf * width)) +
        lead.rMv * sharpBump(at(timeSeconds, rCentre * width, rHalf * width)) +
        beat.sScale * lead.sMv * sharpBump(at(timeSeconds, sCentre * width, sHalf * width));
    return beat.amplitudeScale * (atrial + axis * qrs);
}

double beatWavesMv(const LeadForm& lead, const AmbulatoryBeat& beat, int signal,
                   double timeSeconds) {
    const double width = qrsSeconds(beat);
    const double level = lead.stOffsetMv + beat.stChangeMv[signal];
    double st = 0.0;
    if (timeSeconds > stRiseFrom * width) {
        const double rise =
            smoothStep((timeSeconds - stRiseFrom * width) / ((1.0 - stRiseFrom) * width));
        const double slope =
            timeSeconds > width ? lead.stSlopeMvPerSecond * (timeSeconds - width) : 0.0;
        st = (level * rise + slope) * stFade(beat, timeSeconds);
    }
    const double t = (beat.ectopic ? lead.ectopicTMv : lead.tMv + beat.tChangeMv[signal]) *
                     tWave(beat, timeSeconds);
    return qrsWavesMv(lead, beat, signal, timeSeconds) + st + beat.amplitudeScale * t;
}

}  // namespace ecgsynth::ambulatory
