// The joint QRS bounds of every signal's beats, found after the signals'
// meters have measured them on their own bounds: each beat measured again on
// the state of its average it was measured on, with the other signals'
// averages as they stand after the same beat. Nothing of it goes back to
// the meters (their baseline's knots and outlier test keep each signal's own
// bounds), so the meters need not wait for each other, and the joint bounds
// can be found for many beats at a time.
#pragma once

#include "stmeasure/adaptiveMeter.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace stmeasure {

// How far each signal's fiducial points lie from the first signal's: the
// median of the differences over the latest beats placed on both.
class FiducialOffsets {
public:
    FiducialOffsets(std::size_t signals, std::size_t beats);
    // The offset of the signal at this place (0 for the first, and before any beat).
    double of(std::size_t place) const;
    // The fiducial samples (working samples) of the beat just placed on
    // every signal, where it could be placed.
    void note(const std::vector<std::optional<std::int64_t>>& placed);

private:
    std::size_t beats_;
    std::vector<std::deque<double>> offsets_;
    std::vector<double> medians_;  // of offsets_, worked out once a beat
};

// The bounds combined from the signals' averages in the states after one
// beat, found once for every signal whose beat was measured on those states:
// they are instants of the beat, the same on every signal's layout but for
// where each layout lies (see combinedQrsBounds).
struct StepBounds {
    std::size_t place = 0;              // of the signal on whose layout they are
    std::optional<QrsBounds> combined;  // none: not found yet
};

// Where a beat lies, as the working sample of the first signal's fiducial
// point: the mean over the signals that placed it (placings[s], the beat on
// the signal at place s, or none) of each one's fiducial sample less its
// offset. Of those, only the signals whose average the beat entered and
// shows its QRS clearly above its noise (as for the joint bounds) count
// while there is one: a beat unlike an average is placed where it fits that
// average best, and on a lead lost in noise wherever the noise fits, which
// says little of where its QRS lies; next, those whose average shows its
// QRS (an ectopic beat, placed on its own QRS); else all. None where no
// signal placed it.
std::optional<double> beatOrigin(const std::vector<const AdaptiveBeat*>& placings,
                                 const FiducialOffsets& offsets);

// One signal's beats measured again with joint bounds, in order.
class JointBeats {
public:
    JointBeats(std::size_t place, const MeterRates& rates) : place_(place), rates_(rates) {}
    // beat was measured by this signal's meter at the beat after which the
    // signals' averages are states (none where a signal has none yet);
    // offsets are those before that beat; step holds the bounds found on
    // those states; origin is where the beat lies (beatOrigin). The bounds,
    // one onset and one J of the beat, are given in the record's samples
    // from origin, so that they are the same instants on every signal;
    // without it, from the beat's own fiducial point. Moves beat to the
    // record's samples.
    void measure(AdaptiveBeat& beat, const std::vector<const AverageState*>& states,
                 const FiducialOffsets& offsets, StepBounds& step,
                 const std::optional<double>& origin);

private:
    std::size_t place_;
    MeterRates rates_;
    std::deque<double> recentJ_;  // the joint J points of the latest beats measured
    std::size_t restarts_ = 0;    // of the average those beats were measured on
    Neighbours neighbours_;       // room for each beat's, kept from beat to beat
};

}  // namespace stmeasure
