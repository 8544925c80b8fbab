// One beat of the ambulatory profile: P wave, a sloping PR segment, a QRS of
// its own width that ends at the J point, a sloping ST segment at the lead's
// level plus any planted change, and a T wave that starts earlier at higher
// rates. Ectopic beats have a wide QRS, no P wave and a discordant T wave.
//
// Times are in seconds from the QRS onset, which falls on a sample; the QRS
// is exactly zero from the J point on, so the J sample is where it ends.
#pragma once

#include <cstdint>

#include "ecgsynth/ambulatory/ambulatoryEvents.h"

namespace ecgsynth::ambulatory {

// The waves of one lead of one record, in mV, and the slope of its ST
// segment in mV per second. stOffsetMv is the lead's constant ST deviation,
// its reference level.
struct LeadForm {
    double pMv = 0.0;
    double atrialMv = 0.0;  // the slow atrial repolarisation wave that tilts the PR segment
    double qMv = 0.0;
    double rMv = 0.0;
    double sMv = 0.0;
    double tMv = 0.0;
    double stOffsetMv = 0.0;
    double stSlopeMvPerSecond = 0.0;
    double ectopicMv = 0.0;  // main deflection of an ectopic QRS
    double ectopicTMv = 0.0;
};

struct AmbulatoryBeat {
    std::int64_t onsetSample = 0;  // the first sample of the QRS
    std::int64_t jSample = 0;      // the first sample after it: the J point
    std::int64_t annotationSample = 0;
    bool ectopic = false;
    double prSeconds = 0.16;     // P onset to QRS onset
    double tStartSeconds = 0.2;  // from the onset; the ST segment runs from J to here
    double tPeakSeconds = 0.3;
    double tEndSeconds = 0.4;
    double sScale = 1.0;          // this beat's S depth against the lead's
    double amplitudeScale = 1.0;  // breathing moves the heart a little
    // Per signal: the ST level's planted change (episodes, drift, rate-related
    // change, axis shift), the QRS amplitude's factor (an axis shift), the T
    // wave's change, and which event is under way.
    double stChangeMv[2] = {0.0, 0.0};
    double qrsScale[2] = {1.0, 1.0};
    double tChangeMv[2] = {0.0, 0.0};
    EventKind event[2] = {EventKind::none, EventKind::none};
};

// Seconds from the onset over which the beat's waves are not zero.
struct BeatExtent {
    double startSeconds;
    double endSeconds;
};
BeatExtent beatExtent(const AmbulatoryBeat& beat);

// The beat's waves in one lead, in mV, at timeSeconds from its onset (no
// baseline, no noise).
double beatWavesMv(const LeadForm& lead, const AmbulatoryBeat& beat, int signal,
                   double timeSeconds);

// The same without the ST level and slope and the T wave: the QRS alone
// (with P wave and atrial wave), which is zero from the J point on.
double qrsWavesMv(const LeadForm& lead, const AmbulatoryBeat& beat, int signal, double timeSeconds);

}  // namespace ecgsynth::ambulatory
