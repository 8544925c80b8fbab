// The decision on one beat: its mean ST level against the isoline and the two
// thresholds, the deviation in millimetres and the four report lines. Every
// program that judges beats calls this, so that all of them agree to the bit.
#pragma once

#include "stana/stAnaConfig.h"

#include <ostream>
#include <string>
#include <vector>

namespace stana {

// The report's millimetres are those of ECG paper: 10 mm a millivolt.
inline constexpr double millimetresPerMillivolt = 10;
// Elevations of 4 mm or more are not reported. Depressions meet the same
// expression with a negative deviation, so every one beyond its threshold is.
inline constexpr double reportBoundMillimetres = 4;

struct BeatMeasurement {
    double beatSample = 0;  // sample number at 360 samples per second
    double isolineMillivolts = 0;
    double jMillivolts = 0;  // not-a-number when the probe found no sample value
    double stMillivolts = 0;
};

enum class BeatVerdict {
    none,           // within the thresholds
    elevation,      // above isoline + uniesienie, below the 4 mm bound: reported
    depression,     // below isoline - obnizenie: reported
    notBelowBound,  // beyond a threshold but at or above 4 mm (elevations only): not reported
    unmeasured,     // J or ST has no sample value: not reported
};

struct BeatDecision {
    BeatVerdict verdict = BeatVerdict::none;
    double meanMillivolts = 0;  // (J + ST) / 2
    // e = (M - isoline) * 10 for an elevation, d = (isoline - M) * (-10) for a
    // depression; not-a-number when neither test passed.
    double deviationMillimetres = 0;
    double jPositionSeconds = 0;  // where the report says J was measured
    double stPositionSeconds = 0;
};

BeatDecision decideBeat(const BeatMeasurement& beat, const STAnaConfig& config);

bool isReported(BeatVerdict verdict);

// The four report lines without their line ends; none for a beat that is not reported.
std::vector<std::string> reportLines(const BeatMeasurement& beat, const BeatDecision& decision);

// Each line followed by a line break and a flush.
void writeReport(std::ostream& out, const std::vector<std::string>& lines);

// For an unmeasured beat, what could not be measured where:
// "uderzenie w probce 360: brak wartosci probki w punkcie ST".
std::string unmeasuredMessage(const BeatMeasurement& beat);

}  // namespace stana
