// The average beat: the sample-by-sample median of the last N beats that
// entered it, all aligned on their fiducial points, and the test that keeps a
// beat out of it when it differs grossly (noise, ectopy).
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace stmeasure {

inline constexpr std::size_t defaultAverageBeats = 16;

// A beat cut out around its fiducial point, baseline removed: samples
// [fiducial - before, fiducial + after] of the window's layout.
using BeatShape = std::vector<double>;

struct AverageBeat {
    std::size_t capacity = defaultAverageBeats;  // N
    std::vector<BeatShape> beats;                // at most capacity, oldest replaced first
    std::size_t nextSlot = 0;
    BeatShape median;  // of beats; empty while there is none
    std::size_t rejectedInARow = 0;
    // The latest outliers since a beat last entered, at most
    // restartAfterOutliers of them, oldest first: the candidates for a new average.
    std::vector<BeatShape> recentOutliers;
    // How far the latest beats that entered lay from the average as they were
    // tested (root mean square of the difference), at most capacity of them,
    // in no order: the lead's noise, which the outlier test allows for.
    std::vector<double> recentDifferences;
    // The beats' values at each sample of the layout, kept in order so that a
    // new beat moves each median by one insertion: the value of rank k (from
    // 1, of beats.size()) at sample i is sorted[k * length + i], between rank
    // 0 at -infinity and rank beats.size() + 1 at +infinity. Ranks run across
    // the samples, so that one rank of every sample is worked out at once. A
    // replaced beat's values are sorted into spare, which then changes
    // places with sorted.
    std::vector<double> sorted;
    std::vector<double> spare;
    // The samples of the beat replaced last, whose room the next beat cut
    // out of the signal takes over instead of the allocator's.
    BeatShape replacedShape;
};

// A beat is an outlier when the root mean square of its difference from the
// average exceeds this share of the average's own root mean square about its
// mean: an ectopic beat or a burst of noise, not a slow change of the ST.
inline constexpr double outlierShare = 0.5;
// Nor is a beat an outlier while its difference stays within this many times
// the median difference of the beats that entered lately: on a noisy lead
// with a small QRS the noise alone exceeds outlierShare of the QRS, and half
// the beats would be left out, all of them after a change of shape (the
// beats of the new shape would not be alike among themselves either).
inline constexpr double noiseAllowance = 2.0;
// This many outliers in a row mean the beats have changed for good (a new
// lead position, a change of axis) when they are alike: the average starts
// afresh from them. Outliers that differ from each other as much (a long
// burst of noise) start nothing.
inline constexpr std::size_t restartAfterOutliers = 8;

// No part of the compared window is the ST's.
inline constexpr std::size_t noStLevel = static_cast<std::size_t>(-1);

// Whether shape differs grossly from the average over [first, end) of the
// layout; never while the average holds fewer than minimumBeats(average).
// From levelFrom on (the average's J point), the window holds ST: there the
// difference's mean is taken out first, as the level of the ST, which the
// average must follow however fast it moves, makes no outlier; its shape
// still counts.
bool isOutlier(const AverageBeat& average, const BeatShape& shape, std::size_t first,
               std::size_t end, std::size_t levelFrom = noStLevel);

// isOutlier's verdict, and the difference it was reached on (NaN for a beat
// with an invalid sample), for addBeat to keep.
struct OutlierTest {
    bool outlier = false;
    double difference = 0.0;
};
OutlierTest testBeat(const AverageBeat& average, const BeatShape& shape, std::size_t first,
                     std::size_t end, std::size_t levelFrom = noStLevel);

// The beats needed before the average is used: half of N, at least one.
std::size_t minimumBeats(const AverageBeat& average);

// Adds the beat (replacing the oldest when N are held) and works out the
// median again; difference, the beat's as testBeat found it, is kept for the
// tests of the beats after it (not when it is NaN: a beat added untested).
void addBeat(AverageBeat& average, BeatShape shape, double difference = std::nan(""));

// Counts an outlier. When it makes restartAfterOutliers in a row and more
// than half of the latest restartAfterOutliers are no outliers against
// their own median (over [first, end) and from levelFrom, as isOutlier), the average they make
// is returned: the one to go on with. average itself is left as it was
// but for its count of outliers, so that the beats of the old shape can
// still be measured on it.
std::optional<AverageBeat> noteOutlier(AverageBeat& average, BeatShape shape, std::size_t first,
                                       std::size_t end, std::size_t levelFrom = noStLevel);

}  // namespace stmeasure
