// Where the waves of one beat are: the fiducial point refined from a beat
// annotation, the end of the QRS complex (J point), its onset and the
// isoelectric level in the PR segment before it. All positions are indices
// into a run of samples in mV held in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace stmeasure {

// The half width of the central difference that stands in for the slope: 8 ms
// passes the QRS's slopes and smooths the noise of single samples.
inline constexpr double slopeHalfWidthSeconds = 0.008;

// The slope in mV/s at index by the central difference over
// slopeHalfWidthSeconds on either side; 0 where that reaches past the ends.
double slopeAt(const std::vector<double>& millivolts, std::size_t index, double samplesPerSecond);
// The same over half samples on either side.
double slopeOver(const std::vector<double>& millivolts, std::size_t index, std::size_t half,
                 double samplesPerSecond);

// The fiducial point: the steepest sample (largest absolute slope) within
// [first, end). The slope is a band-pass filter of its own (a difference of
// samples 16 ms apart), so wander and noise do not move it; the QRS's
// slopes are the steepest of a beat. None for an empty range.
std::optional<std::size_t> steepestSample(const std::vector<double>& millivolts, std::size_t first,
                                          std::size_t end, double samplesPerSecond);
// The same over the count samples from millivolts on.
std::optional<std::size_t> steepestSample(const double* millivolts, std::size_t count,
                                          std::size_t first, std::size_t end,
                                          double samplesPerSecond);

// The standard deviation that noise alone gives the slope of a run of
// samples (from their second differences), in mV/s.
double slopeNoise(const std::vector<double>& millivolts, double samplesPerSecond);
// The room slopeNoise works in, kept by a caller that asks it of every
// average beat.
struct SlopeNoiseScratch {
    std::vector<double> differences;
    std::vector<double> partitioned;
};
double slopeNoise(const std::vector<double>& millivolts, double samplesPerSecond,
                  SlopeNoiseScratch& scratch);

// The steepest absolute slope within flatStretchSeconds of fiducial: the
// QRS's, on which its bounds' threshold is set.
double qrsSteepestSlope(const std::vector<double>& millivolts, std::size_t fiducial,
                        double samplesPerSecond);

struct QrsBounds {
    std::size_t onset = 0;  // first sample of the QRS
    std::size_t j = 0;      // J point: first sample after the QRS (jPosition rounded)
    double jPosition = 0;   // the same to a fraction of a sample
    // Where the slope rose above the threshold before the QRS: the isoelectric
    // window lies in the stretch of low slope before it. The onset itself,
    // but where the onset is moved back to where the slope leaves the noise.
    std::size_t lowStretchEnd = 0;
};

// Bounds of the search, in seconds from the fiducial point. A QRS of up to
// 200 ms (wide complexes included) fits either way.
inline constexpr double latestJSeconds = 0.2;
inline constexpr double earliestOnsetSeconds = 0.2;
// The QRS has ended where the slope stays low for this long: the trough of
// an S wave, where the slope passes zero, is followed by a steep rise.
inline constexpr double flatStretchSeconds = 0.02;
// Low slope: below this share of the QRS's steepest slope, and below the floor
// where that share is smaller (a sloped ST of up to some mV/s must still count
// as low on a beat whose QRS is small).
inline constexpr double lowSlopeShare = 0.08;
inline constexpr double lowSlopeFloorMillivoltsPerSecond = 2.5;
// Where the slope crosses the threshold at J is found on a difference over
// this half width: the one over slopeHalfWidthSeconds, which finds the low
// stretch, is smeared by as much on either side of a steep wave's end.
inline constexpr double crossingHalfWidthSeconds = 0.004;
// A last wave of the QRS slower than the threshold (the return from a small
// S wave's trough) peaks within this long after the low stretch begins, and
// has come down within as long after its peak.
inline constexpr double lastWaveReachSeconds = 0.04;
// Its peak slope is at least this many times the slope's noise.
inline constexpr double lastWaveNoiseMultiple = 4.0;

// The QRS around fiducial: J is the first sample after it from which the slope
// stays low for flatStretchSeconds (past a last wave slower than that, whose
// slope rises to the floor and falls back), the onset the last sample before it up to
// which the slope was low for as long. None when either is not found within
// the bounds.
std::optional<QrsBounds> findQrsBounds(const std::vector<double>& millivolts, std::size_t fiducial,
                                       double samplesPerSecond);

struct LevelWindow {
    std::size_t first = 0;
    std::size_t end = 0;    // not included
    double millivolts = 0;  // the mean over the window
};

// The isoelectric window lasts this long and ends at most this far before the
// QRS onset: the end of the PR segment next to the QRS, the PQ junction
// (where the PR segment is tilted, its level there is the one the ST is read
// against), ending within the stretch of low slope that the onset was found
// after, short of the P wave, whose rounded top can be as flat as the segment. On an
// average of 16 beats, noise decides which of a few windows of the segment is
// the flattest, so a search reaching further back reads a tilted segment at
// a level that moves from beat to beat and from lead to lead.
inline constexpr double isoelectricWindowSeconds = 0.012;
inline constexpr double isoelectricSearchSeconds = flatStretchSeconds;

// The QRS onset before the threshold's crossing at crossing: back from it,
// by at most flatStretchSeconds, to where the slope is last below
// onsetNoiseMultiple times noise (the slope's noise, slopeNoise), or on a
// beat without noise below onsetLeastShare of steepest (the QRS's steepest
// slope). The threshold is high enough for a sloped ST to count as flat, but
// before the QRS lies the PR segment, and the QRS has begun where the slope
// leaves the segment's noise.
inline constexpr double onsetNoiseMultiple = 2.0;
inline constexpr double onsetLeastShare = 0.01;
std::size_t onsetLeavingNoise(const std::vector<double>& millivolts, std::size_t crossing,
                              double steepest, double noise, double samplesPerSecond);
// The same on any slope: slopeAt(i) its magnitude at i, flat the samples of
// flatStretchSeconds (the joint bounds move their onset so on the leads'
// combined slope).
template <typename SlopeAt>
std::size_t onsetLeavingNoise(std::size_t crossing, std::size_t flat, double steepest, double noise,
                              const SlopeAt& slopeAt) {
    const double bar = std::max(onsetNoiseMultiple * noise, onsetLeastShare * steepest);
    const std::size_t limit = crossing > flat ? crossing - flat : 0;
    std::size_t onset = crossing;
    while (onset > limit + 1 && slopeAt(onset - 1) >= bar) --onset;
    return onset;
}

// The flattest window (smallest range of values) that ends at most
// isoelectricSearchSeconds before onset and at onset at the latest; of equal
// ones the latest, nearest the QRS. None when there is no room before onset.
std::optional<LevelWindow> findIsoelectric(const std::vector<double>& millivolts, std::size_t onset,
                                           double samplesPerSecond);

// The mean over the samples within halfWidth of index (cut to the ends).
double levelAround(const std::vector<double>& millivolts, std::size_t index, std::size_t halfWidth);

}  // namespace stmeasure
