#include "stmeasure/jointBeats.h"

#include "stmeasure/median.h"

namespace stmeasure {

FiducialOffsets::FiducialOffsets(std::size_t signals, std::size_t beats)
    : beats_(beats), offsets_(signals), medians_(signals, 0.0) {}

double FiducialOffsets::of(std::size_t place) const { return medians_[place]; }

void FiducialOffsets::note(const std::vector<std::optional<std::int64_t>>& placed) {
    if (placed.empty() || !placed.front()) return;
    for (std::size_t place = 1; place < offsets_.size() && place < placed.size(); ++place) {
        if (!placed[place]) continue;
        std::deque<double>& offsets = offsets_[place];
        offsets.push_back(static_cast<double>(*placed[place] - *placed.front()));
        if (offsets.size() > beats_) offsets.pop_front();
        medians_[place] = medianOf({offsets.begin(), offsets.end()});
    }
}

void JointBeats::measure(AdaptiveBeat& beat, const std::vector<const AverageState*>& states,
                         const FiducialOffsets& offsets, StepBounds& step) {
    // The J points of a shape given up do not steady the new one's.
    if (beat.measuredOn) {
        if (beat.restarts != restarts_) recentJ_.clear();
        restarts_ = beat.restarts;
    }
    std::optional<QrsBounds> combined;
    if (beat.measuredOn && beat.fiducialSample) {
        const AverageState& own = *beat.measuredOn;
        // Most beats are measured on the states of the beat they leave the
        // meter at, as every other signal's are: their bounds are found once.
        const bool onTheStep = beat.measuredOn.get() == states[place_];
        if (onTheStep && step.combined) {
            // Position p of this layout is p + shift of the other's (as the
            // neighbours are placed).
            const long shift = std::lround(offsets.of(place_) - offsets.of(step.place));
            combined = movedTo(*step.combined, -shift, fiducialIndex(rates_.samplesPerSecond),
                               rates_.samplesPerSecond);
        }
        // Not found on another signal's layout, or not reaching this
        // signal's fiducial point: found on this one's.
        if (!combined) {
            neighbours_.clear();
            const double ownOffset = offsets.of(place_);
            for (std::size_t other = 0; other < states.size(); ++other) {
                if (other == place_ || !states[other]) continue;
                neighbours_.push_back(NeighbourAverage{&states[other]->median,
                                                       ownOffset - offsets.of(other),
                                                       &states[other]->geometry});
            }
            combined = combinedBounds(rates_, own, neighbours_);
            if (onTheStep && !step.combined) step = StepBounds{place_, combined};
        }
    }
    measureJointly(rates_, beat, combined, recentJ_);
}

}  // namespace stmeasure
