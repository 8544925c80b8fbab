// One heartbeat as a sum of smooth bumps (P, Q, R, S and T waves) on top of an
// ST level that is flat from the end of the QRS complex until the T wave starts.
//
// Every bump and step has compact support, so outside its span a wave adds
// exactly nothing: the PR segment lies exactly on the baseline and the ST
// segment exactly at the planted level, whatever the heart rate.
#pragma once

namespace ecgsynth {

// Peak amplitudes of one lead's waves, in mV, and how much of the planted ST
// deviation the lead shows.
struct LeadShape {
    double pMv;
    double qMv;
    double rMv;
    double sMv;
    double tMv;
    double stShare;
};

inline constexpr LeadShape mliiShape{0.15, -0.12, 1.2, -0.3, 0.35, 1.0};
inline constexpr LeadShape v5Shape{0.1, -0.08, 0.9, -0.4, 0.3, 0.8};

// Times in seconds relative to the R peak.
inline constexpr double qrsEndSeconds = 0.033;  // the last QRS wave and the ST rise are over
inline constexpr double prSegmentStartSeconds = -0.115;  // the P wave is over
inline constexpr double prSegmentEndSeconds = -0.042;    // the Q wave begins

struct WaveSpan {
    double startSeconds;
    double endSeconds;
};

// From the start of the P wave to the end of the T wave, for a beat that follows
// an RR interval of rrSeconds (the T wave comes earlier and is shorter at
// faster rates, as the QT interval is).
WaveSpan beatSpanSeconds(double rrSeconds);

// The beat's contribution to one lead, in mV, at timeSeconds from its R peak.
// amplitudeScale stretches the P-QRS-T waves but not the ST level.
double beatValueMv(const LeadShape& lead, double timeSeconds, double rrSeconds, double stMv,
                   double amplitudeScale);

}  // namespace ecgsynth
