// The QRS's bounds found once for a beat from the average beats of every
// signal measured. The QRS begins and ends as one event of the heart's
// activity, which each lead sees from its own angle: a lead where the first
// wave of the QRS is small begins it late, one where the last is small ends
// it early, one whose ST slopes ends it late. Cardiologists mark a beat's
// onset and end from all leads together. Here, of the leads that show a QRS
// clearly above their noise, the onset is the earliest (before the QRS lies
// the flat PR segment, which nothing in it mimics), taken where the lead's
// slope leaves the noise; and J is the median of the leads' (the latest
// would take any one lead's sloped ST for the QRS, the earliest any one
// lead's faint last wave for its end).
#pragma once

#include "stmeasure/averageBeat.h"
#include "stmeasure/beatGeometry.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace stmeasure {

// Another signal's average beat. Each signal's average is aligned on its own
// fiducial points, which lie at different places of the QRS from lead to
// lead: position p of the average being measured is position p + shift of
// this one.
// What the joint bounds take from one lead's average beat around its
// fiducial point: its own bounds, its QRS's steepest slope and its slope's
// noise. A lead's average takes part in the bounds of every signal measured,
// so these are worked out once for each state of the average.
struct LeadGeometry {
    std::optional<QrsBounds> bounds;
    double steepest = 0;
    double noise = 0;
};
LeadGeometry leadGeometry(const BeatShape& shape, std::size_t center, double samplesPerSecond);

struct NeighbourAverage {
    const BeatShape* shape = nullptr;
    double shift = 0;
    const LeadGeometry* geometry = nullptr;  // leadGeometry(*shape, ...), or none: worked out here
};

// A lead takes part when its QRS's steepest slope is at least this many
// times what noise alone gives the slope of its average: a lead lost in noise
// has "bounds" wherever its noise happens to lie low, and taking the latest of
// them would drag J into the ST segment.
inline constexpr double jointNoiseMultiple = 8.0;
// A lead's onset lies where its slope is last below this many times its
// noise, within flatStretchSeconds before the threshold's crossing; on a
// beat without noise, below this share of the QRS's steepest slope.
inline constexpr double onsetNoiseMultiple = 2.0;
inline constexpr double onsetLeastShare = 0.01;

// The bounds on own's layout around its fiducial point at center, from own
// and the neighbours that take part; own's own bounds when no lead takes
// part. None when own has no bounds and no lead that takes part has them.
// ownGeometry, when given, is leadGeometry(own, center, samplesPerSecond).
std::optional<QrsBounds> jointQrsBounds(const BeatShape& own, std::size_t center,
                                        const std::vector<NeighbourAverage>& neighbours,
                                        double samplesPerSecond,
                                        const LeadGeometry* ownGeometry = nullptr);

}  // namespace stmeasure
