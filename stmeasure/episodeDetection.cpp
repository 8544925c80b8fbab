// The two directions are tracked apart, each in a lane that decides its beats
// in order; a beat is released once both have decided on it, so beats leave
// in series order.
#include "stmeasure/episodeDetection.h"

#include "stmeasure/stVerdict.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stmeasure {

namespace {

constexpr int elevation = 0;
constexpr int depression = 1;
constexpr double microvoltsPerMillivolt = 1000;

// A relative deviation is bounded by the physical range of its signal, which
// a header's gain can make wider than an int holds in uV: the extreme is
// rounded as a double and saturated, never converted out of range.
int microvoltsOf(double millivolts) {
    const double microvolts = std::round(millivolts * microvoltsPerMillivolt);
    constexpr auto largest = static_cast<double>(std::numeric_limits<int>::max());
    if (!(microvolts > -largest)) return -std::numeric_limits<int>::max();
    if (!(microvolts < largest)) return std::numeric_limits<int>::max();
    return static_cast<int>(microvolts);
}

std::int64_t samplesOf(double seconds, double samplesPerSecond) {
    return static_cast<std::int64_t>(std::ceil(seconds * samplesPerSecond));
}

}  // namespace

EpisodeTracker::EpisodeTracker(const EpisodeRules& rules) : rules_(rules) {}

double EpisodeTracker::threshold(int direction) const {
    return direction == elevation ? rules_.elevationMillivolts : rules_.depressionMillivolts;
}

bool EpisodeTracker::beyondThreshold(int direction, const std::optional<double>& millivolts) const {
    if (!millivolts) return false;
    const StThresholds thresholds{rules_.elevationMillivolts, rules_.depressionMillivolts};
    return direction == elevation ? isElevation(*millivolts, thresholds)
                                  : isDepression(*millivolts, thresholds);
}

bool EpisodeTracker::atBound(int direction, const std::optional<double>& millivolts) const {
    if (!millivolts) return false;
    const double bound = rules_.boundShare * threshold(direction);
    return direction == elevation ? *millivolts >= bound : *millivolts <= -bound;
}

void EpisodeTracker::decideUpTo(int direction, std::size_t end, int episode) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    for (; lane.next < end; ++lane.next)
        pending_[lane.next - firstPending_].fate[static_cast<std::size_t>(direction)] = episode;
}

// Idle, a beat at or beyond the bound waits as the lead-in of an episode that
// may follow, for at most the longest lead-in; any other beat that counts
// ends the lead-in and is decided with it. A beat that does not count waits
// within a lead-in and leaves at once outside one.
void EpisodeTracker::advanceIdle(int direction, std::size_t index) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    const Pending& point = at(index);
    if (point.relativeMillivolts && !atBound(direction, point.relativeMillivolts)) {
        decideUpTo(direction, index + 1, 0);
        return;
    }
    if (!point.relativeMillivolts && lane.next == index) {
        decideUpTo(direction, index + 1, 0);
        return;
    }
    const std::int64_t earliest =
        point.sample - samplesOf(rules_.longestLeadInSeconds, rules_.samplesPerSecond);
    while (lane.next < index && at(lane.next).sample < earliest)
        decideUpTo(direction, lane.next + 1, 0);
}

void EpisodeTracker::extendCore(Lane& lane, std::size_t index, const DeviationPoint& point) {
    const double millivolts = *point.relativeMillivolts;
    if (lane.episode == 0) {
        if (lane.pieces.empty() || !lane.lastCountingBeyond) {
            lane.pieces.push_back(
                Piece{index, point.sample, point.sample, point.sample, millivolts});
        } else {
            Piece& piece = lane.pieces.back();
            lane.beyondSamples += point.sample - piece.lastSample;
            piece.lastSample = point.sample;
            if (std::fabs(millivolts) > std::fabs(piece.extremeMillivolts)) {
                piece.extremeMillivolts = millivolts;
                piece.extremeSample = point.sample;
            }
        }
    }
    lane.lastCountingBeyond = true;
    lane.lastBeyondIndex = index;
    lane.lastBeyondSample = point.sample;
    if (std::fabs(millivolts) > std::fabs(lane.extremeMillivolts)) {
        lane.extremeMillivolts = millivolts;
        lane.extremeSample = point.sample;
    }
}

void EpisodeTracker::startRun(int direction, std::size_t index, const DeviationPoint& point) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    lane.phase = Phase::run;
    lane.onsetIndex = index;
    lane.onsetSample = point.sample;
    lane.extremeSample = point.sample;
    lane.extremeMillivolts = *point.relativeMillivolts;
    lane.lastCountingBeyond = false;
    lane.episode = 0;
    lane.pieces.clear();
    lane.beyondSamples = 0;
}

void EpisodeTracker::dropFirstPiece(int direction) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    const Piece& first = lane.pieces.front();
    lane.beyondSamples -= first.lastSample - first.firstSample;
    lane.pieces.pop_front();
    lane.onsetIndex = lane.pieces.front().firstIndex;
    lane.onsetSample = lane.pieces.front().firstSample;
    lane.extremeSample = lane.pieces.front().extremeSample;
    lane.extremeMillivolts = lane.pieces.front().extremeMillivolts;
    for (const Piece& piece : lane.pieces) {
        if (std::fabs(piece.extremeMillivolts) > std::fabs(lane.extremeMillivolts)) {
            lane.extremeMillivolts = piece.extremeMillivolts;
            lane.extremeSample = piece.extremeSample;
        }
    }
    // What lies before the new onset's lead-in belongs to no episode now.
    decideUpTo(direction, leadInFirst(direction), 0);
}

bool EpisodeTracker::sustained(int direction, std::int64_t now) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    const std::int64_t minimum = samplesOf(rules_.minimumSeconds, rules_.samplesPerSecond);
    for (;;) {
        const std::int64_t span = now - lane.onsetSample;
        if (span >= minimum && 2 * lane.beyondSamples >= span) return true;
        // Not sustained over all it spans. Its first crossing goes when what
        // is left still lasts the minimum; otherwise it may yet be carried.
        if (lane.pieces.size() < 2 || now - lane.pieces[1].firstSample < minimum) return false;
        dropFirstPiece(direction);
    }
}

// The first beat of the lead-in before the core's onset: the earliest beat
// that counts and lies at or beyond the bound with no beat that counts inside
// it between them, within the longest lead-in; the onset itself without one.
std::size_t EpisodeTracker::leadInFirst(int direction) const {
    const Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    const std::int64_t earliest =
        lane.onsetSample - samplesOf(rules_.longestLeadInSeconds, rules_.samplesPerSecond);
    std::size_t first = lane.onsetIndex;
    for (std::size_t index = lane.onsetIndex; index > lane.next;) {
        --index;
        const Pending& point = at(index);
        if (point.sample < earliest) break;
        if (!point.relativeMillivolts) continue;
        if (!atBound(direction, point.relativeMillivolts)) break;
        first = index;
    }
    return first;
}

void EpisodeTracker::updateEpisode(int direction, std::int64_t endSample) {
    const Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    record::StEpisode& episode = episodes_[static_cast<std::size_t>(lane.episode - 1)];
    episode.endSample = endSample;
    episode.extremeSample = lane.extremeSample;
    episode.extremeMicrovolts = microvoltsOf(lane.extremeMillivolts);
}

// The core counts from now on: the episode begins at its lead-in.
void EpisodeTracker::count(int direction, std::size_t index) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    const std::size_t first = leadInFirst(direction);
    decideUpTo(direction, first, 0);
    episodes_.push_back(record::StEpisode{});
    lane.episode = static_cast<int>(episodes_.size());
    lane.pieces.clear();
    record::StEpisode& episode = episodes_.back();
    episode.signal = rules_.signal;
    episode.direction =
        direction == elevation ? record::StDirection::elevation : record::StDirection::depression;
    episode.onsetSample = at(first).sample;
    updateEpisode(direction, at(index).sample);
    decideUpTo(direction, index + 1, lane.episode);
}

void EpisodeTracker::advanceRun(int direction, std::size_t index, const DeviationPoint& point) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    if (!beyondThreshold(direction, point.relativeMillivolts)) {
        // A beat that does not count leaves the piece it falls in whole.
        if (point.relativeMillivolts) lane.lastCountingBeyond = false;
        const double dip =
            static_cast<double>(point.sample - lane.lastBeyondSample) / rules_.samplesPerSecond;
        if (dip >= rules_.longestDipSeconds) endRun(direction, index);
        return;
    }
    extendCore(lane, index, point);
    if (lane.episode == 0) {
        if (sustained(direction, point.sample)) count(direction, index);
        return;
    }
    updateEpisode(direction, point.sample);
    decideUpTo(direction, index + 1, lane.episode);
}

// A core has had its longest dip (the beats up to last seen). One that
// counts reaches on over the beats after its last one beyond the threshold
// while they stay at or beyond the bound, in a tail when they still do.
void EpisodeTracker::endRun(int direction, std::size_t last) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    if (lane.episode == 0) {
        decideUpTo(direction, lane.lastBeyondIndex + 1, 0);
        idleAfter(direction, last);
        return;
    }
    // The last beat beyond the threshold is decided, and may have left
    // already: its sample is the lane's.
    std::size_t reach = lane.lastBeyondIndex;
    std::int64_t reachSample = lane.lastBeyondSample;
    for (std::size_t index = lane.lastBeyondIndex + 1; index <= last; ++index) {
        const Pending& point = at(index);
        if (!point.relativeMillivolts) continue;
        if (!atBound(direction, point.relativeMillivolts)) {
            updateEpisode(direction, reachSample);
            decideUpTo(direction, reach + 1, lane.episode);
            decideUpTo(direction, index + 1, 0);
            idleAfter(direction, last);
            return;
        }
        reach = index;
        reachSample = point.sample;
    }
    updateEpisode(direction, reachSample);
    decideUpTo(direction, reach + 1, lane.episode);
    lane.phase = Phase::tail;
}

// The lane goes idle with the beats up to last seen: those still undecided
// are taken again as an idle lane takes them.
void EpisodeTracker::idleAfter(int direction, std::size_t last) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    const std::size_t first = lane.next;
    lane = Lane{};
    lane.next = first;
    for (std::size_t index = first; index <= last; ++index) advanceIdle(direction, index);
}

void EpisodeTracker::advanceTail(int direction, std::size_t index) {
    Lane& lane = lanes_[static_cast<std::size_t>(direction)];
    const Pending& point = at(index);
    if (!point.relativeMillivolts) return;
    if (!atBound(direction, point.relativeMillivolts)) {
        decideUpTo(direction, index + 1, 0);
        idleAfter(direction, index);
        return;
    }
    if (beyondThreshold(direction, point.relativeMillivolts)) {
        // Beyond the threshold again: the same episode's core goes on.
        lane.phase = Phase::run;
        extendCore(lane, index, DeviationPoint{point.sample, point.relativeMillivolts});
    }
    updateEpisode(direction, point.sample);
    decideUpTo(direction, index + 1, lane.episode);
}

void EpisodeTracker::release(std::vector<DecidedPoint>& decided) {
    while (!pending_.empty() && pending_.front().fate[elevation] &&
           pending_.front().fate[depression]) {
        const Pending& front = pending_.front();
        const int episode =
            *front.fate[elevation] != 0 ? *front.fate[elevation] : *front.fate[depression];
        decided.push_back(DecidedPoint{firstPending_, episode});
        pending_.pop_front();
        ++firstPending_;
    }
}

void EpisodeTracker::add(const DeviationPoint& point, std::vector<DecidedPoint>& decided) {
    const std::size_t index = added_++;
    pending_.push_back(Pending{point.sample, point.relativeMillivolts, {}});
    for (int direction : {elevation, depression}) {
        Lane& lane = lanes_[static_cast<std::size_t>(direction)];
        switch (lane.phase) {
            case Phase::idle:
                if (beyondThreshold(direction, point.relativeMillivolts)) {
                    startRun(direction, index, point);
                    advanceRun(direction, index, point);
                } else {
                    advanceIdle(direction, index);
                }
                break;
            case Phase::run: advanceRun(direction, index, point); break;
            case Phase::tail: advanceTail(direction, index); break;
        }
    }
    release(decided);
}

void EpisodeTracker::finish(std::vector<DecidedPoint>& decided) {
    if (added_ > 0) {
        for (int direction : {elevation, depression}) {
            Lane& lane = lanes_[static_cast<std::size_t>(direction)];
            if (lane.phase == Phase::run) endRun(direction, added_ - 1);
            decideUpTo(direction, added_, 0);
        }
    }
    release(decided);
}

std::vector<record::StEpisode> inOnsetOrder(std::vector<record::StEpisode> episodes) {
    std::stable_sort(episodes.begin(), episodes.end(),
                     [](const record::StEpisode& a, const record::StEpisode& b) {
                         return a.onsetSample < b.onsetSample;
                     });
    return episodes;
}

}  // namespace stmeasure
