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
                         const FiducialOffsets& offsets) {
    Neighbours neighbours;
    const double own = offsets.of(place_);
    for (std::size_t other = 0; other < states.size(); ++other) {
        if (other == place_ || !states[other]) continue;
        neighbours.push_back(NeighbourAverage{&states[other]->median, own - offsets.of(other),
                                              &states[other]->geometry});
    }
    // The J points of a shape given up do not steady the new one's.
    if (beat.measuredOn) {
        if (beat.restarts != restarts_) recentJ_.clear();
        restarts_ = beat.restarts;
    }
    measureJointly(rates_, beat, neighbours, recentJ_);
}

}  // namespace stmeasure
