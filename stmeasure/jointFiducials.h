// The QRS's bounds found once for a beat from the average beats of every
// signal measured. The QRS begins and ends as one event of the heart's
// activity, which each lead sees from its own angle: a lead where the first
// wave of the QRS is small begins it late, one where the last is small ends
// it early, one whose ST slopes ends it late. Cardiologists mark a beat's
// onset and end from all leads together. Here the one-lead rules of
// findQrsBounds run on the leads' combined slope, the magnitude of their
// slopes together: how fast the heart's electrical vector moves, from its
// steepest moment, so that the bounds are the same instants whichever lead's
// layout they are found in. The QRS has
// ended when the vector has stopped moving fast, whichever lead showed its
// last wave; a lead's sloped ST adds to the magnitude only as much as the
// threshold that the QRS of all the leads sets lets it. The threshold is held
// against the magnitude with the leads' noise taken out, which would
// otherwise keep it above the threshold where the waves are flat. The onset is then
// moved back to where the combined slope leaves the noise: before the QRS
// lies the PR segment, flat, and the threshold, high so that a sloped ST
// counts as flat, is not needed there. Only the leads that show a QRS
// clearly above their noise take part.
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
// only adds noise to the combined slope, which would keep it from staying low
// and drag J into the ST segment.
inline constexpr double jointNoiseMultiple = 8.0;
// Whether a lead's average shows its QRS so: a flat lead, which shows none,
// does not, even where it has no noise either.
bool showsQrs(const LeadGeometry& lead);

// The bounds on own's layout around its fiducial point at center, from own
// and the neighbours that take part; own's own bounds (findQrsBounds) when no
// lead takes part or the combined slope gives no bounds within reach.
// ownGeometry, when given, is leadGeometry(own, center, samplesPerSecond).
std::optional<QrsBounds> jointQrsBounds(const BeatShape& own, std::size_t center,
                                        const std::vector<NeighbourAverage>& neighbours,
                                        double samplesPerSecond,
                                        const LeadGeometry* ownGeometry = nullptr);
// The same without own's bounds to fall back on: none where no lead takes part
// or the combined slope gives no bounds that reach own's fiducial point. The
// onset is moved back from the threshold's crossing as onsetLeavingNoise
// moves it on one lead, on the combined slope and the leads' noises added as
// squares.
std::optional<QrsBounds> combinedQrsBounds(const BeatShape& own, std::size_t center,
                                           const std::vector<NeighbourAverage>& neighbours,
                                           double samplesPerSecond,
                                           const LeadGeometry& ownGeometry);
// Whether bounds on a layout hold the fiducial point there, a point of the
// QRS, within reach: J no earlier and at most latestJSeconds later, the
// threshold's crossing before the QRS no later and at most
// earliestOnsetSeconds earlier. The bounds of another lead's layout moved to
// this one need not, where that lead's fiducial point lies elsewhere.
bool boundsReach(const QrsBounds& bounds, std::size_t fiducial, double samplesPerSecond);
// Bounds of one layout moved to another that lies by samples later in the
// beat, whose fiducial point is at fiducial; none where they do not reach it.
std::optional<QrsBounds> movedTo(const QrsBounds& bounds, long by, std::size_t fiducial,
                                 double samplesPerSecond);

}  // namespace stmeasure
