#include "stmeasure/jointBeats.h"

#include "stmeasure/median.h"

#include <algorithm>
#include <cmath>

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

std::optional<double> beatOrigin(const std::vector<const AdaptiveBeat*>& placings,
                                 const FiducialOffsets& offsets) {
    // How far a signal's placing of the beat is trusted: where the beat
    // entered an average whose QRS stands out of its noise, most; on such an
    // average that it did not enter (an ectopic beat), less; else least.
    const auto trust = [](const AdaptiveBeat& beat) {
        if (!beat.measuredOn || !showsQrs(beat.measuredOn->geometry)) return 0;
        return beat.entry == AverageEntry::entered || beat.entry == AverageEntry::restarted ? 2 : 1;
    };
    int most = -1;
    for (const AdaptiveBeat* beat : placings)
        if (beat && beat->fiducialSample) most = std::max(most, trust(*beat));
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t place = 0; place < placings.size(); ++place) {
        const AdaptiveBeat* beat = placings[place];
        if (!beat || !beat->fiducialSample || trust(*beat) != most) continue;
        sum += static_cast<double>(*beat->fiducialSample) - offsets.of(place);
        ++count;
    }
    if (count == 0) return std::nullopt;
    return sum / static_cast<double>(count);
}

void JointBeats::measure(AdaptiveBeat& beat, const std::vector<const AverageState*>& states,
                         const FiducialOffsets& offsets, StepBounds& step,
                         const std::optional<double>& origin) {
    // The J points of a shape given up do not steady the new one's.
    if (beat.measuredOn) {
        if (beat.restarts != restarts_) recentJ_.clear();
        restarts_ = beat.restarts;
    }
    std::optional<QrsBounds> combined;
    // The layout the bounds are on, and how far this signal's lies from it.
    std::size_t layout = place_;
    long fromLayout = 0;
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
            if (combined) {
                layout = step.place;
                fromLayout = shift;
            }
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
    // Position p of this signal's layout is p + fromLayout of the layout the
    // bounds were found on; there the beat's fiducial point lies at origin
    // plus that signal's offset.
    const std::int64_t placed = origin ? std::llround(*origin + offsets.of(layout)) + fromLayout
                                       : beat.fiducialSample.value_or(0);
    measureJointly(rates_, beat, combined, recentJ_, placed);
}

}  // namespace stmeasure
