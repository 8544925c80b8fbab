// Where a beat's J and ST points lie: the time window the sampler is asked
// for and the time the report prints. Both depend on the heart rate alone.
#pragma once

namespace stana {

enum class PointKind { J, ST };

// Record 100 is sampled at 360 samples per second. Beat times are the sample
// number multiplied by this reciprocal, never divided by 360: the two differ in
// the last bit for some beats, and that bit can change a printed position.
inline constexpr double secondsPerSample = 1.0 / 360.0;

// Both ends already rounded to single precision: that is what the command line shows.
struct ProbeWindow {
    float fromSeconds;
    float toSeconds;
};

// Distance in seconds from the beat to the point for a non-zero heart rate:
// (sqrt(HR) * k + 40) / 1000, k the point's slope factor. A negative rate
// gives not-a-number.
double pointOffset(PointKind kind, double heartRate);

// The same window before its ends are rounded to single precision.
struct ExactProbeWindow {
    double fromSeconds;
    double toSeconds;
};

// The window the probe asks for: 1 ms before to 2 ms after the point, or the
// fixed window of the point when the heart rate is exactly 0.
ExactProbeWindow exactProbeWindow(PointKind kind, double beatSample, double heartRate);
ProbeWindow probeWindow(PointKind kind, double beatSample, double heartRate);

// From here on single precision (a step of about 1 ms) and seven significant
// digits (10 ms) are too coarse for a window of 3 ms: windows that start here
// or later are given in double precision with the digits they need.
inline constexpr double exactWindowFromSeconds = 10000;

// The point's time in seconds from the start of the record, as the report prints it.
double pointPosition(PointKind kind, double beatSample, double heartRate);

// "J" or "ST", for messages.
const char* pointName(PointKind kind);

}  // namespace stana
