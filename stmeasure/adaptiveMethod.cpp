/*
 * Turns annotated beats into measured rows, one lane of queues per signal. A beat goes through the
 * meters, either here or on their threads, and comes back as batches, which takeMeasured measures
 * again with joint bounds where these apply and hands to the lanes. In a lane a row passes from
 * waiting, while there is no reference level, to undecided, while the episode tracker holds its
 * point, to ready. emitReady then lets a beat's rows out together. Order carries the matching
 * throughout: rows, tracker points and the signals' beats are paired by position, so no stage may
 * drop or reorder one. finish comes last, as it settles what the lanes still hold.
 */
#include "stmeasure/adaptiveMethod.h"

#include <algorithm>

namespace stmeasure {

namespace {

using common::failureOf;
using common::Status;
using common::success;

EpisodeRules rulesFor(const MethodSettings& settings, int signal, double samplesPerSecond) {
    EpisodeRules rules;
    rules.elevationMillivolts = settings.thresholds.elevationMillivolts;
    rules.depressionMillivolts = settings.thresholds.depressionMillivolts;
    rules.samplesPerSecond = samplesPerSecond;
    rules.signal = signal;
    return rules;
}

// A beat that was measured but kept out of the average still gets its row and verdict; it just has
// no say in the reference level or the episodes.
bool countsForEpisodes(const AdaptiveBeat& beat) {
    return beat.measurement &&
           (beat.entry == AverageEntry::entered || beat.entry == AverageEntry::restarted);
}

}  // namespace

// The joint rule takes effect only with two signals or more; a single signal is measured from its
// own average beat whatever the setting says.
AdaptiveMethod::AdaptiveMethod(const MethodSettings& settings, double samplesPerSecond,
                               const ReaderOpener& openReader)
    : settings_(settings),
      joint_(settings.fiducials == FiducialRule::joint && settings.signals.size() > 1),
      offsets_(settings.signals.size(), std::max<std::size_t>(1, settings.averageBeats)) {
    const std::size_t signals = settings.signals.size();
    meters_.reserve(signals);
    lanes_.reserve(signals);
    for (int signal : settings.signals) {
        AdaptiveSettings meterSettings;
        meterSettings.signal = signal;
        meterSettings.averageBeats = settings.averageBeats;
        meterSettings.heartRatePerMinute = settings.heartRatePerMinute;
        meterSettings.stOffsetSeconds = settings.stOffsetSeconds;
        meterSettings.highestWorkingRate = settings.highestWorkingRate;
        // Joint measuring reads each step's average state in takeMeasured, so the meters are told
        // to share it exactly when joint_ is set.
        meterSettings.sharesAverages = joint_;
        meters_.push_back(makeAdaptiveMeter(meterSettings, samplesPerSecond));
        // lanes_.size() is read before the push, so it is the place this lane is about to take,
        // the same as its meter's.
        lanes_.push_back(
            Lane{ReferenceWindow(settings.reference, settings.thresholds, samplesPerSecond),
                 EpisodeTracker(rulesFor(settings, signal, samplesPerSecond)),
                 0,
                 {},
                 {},
                 {},
                 JointBeats(lanes_.size(), ratesOf(meters_.back()))});
    }
    // Started only once meters_ is complete, since the threads keep hold of the meters' places and
    // a growing vector would move them.
    threads_ = MeterThreads::start(meters_, openReader);
    // On one thread the meters read the same windows, beat for beat: one
    // pass over the record's pieces serves them all.
    if (!threads_ && meters_.size() > 1 && meters_.front().blockSamples == 1)
        for (std::size_t place = 1; place < meters_.size(); ++place)
            meters_.front().readsAlongside.push_back(&meters_[place]);
}

// The threads end before the meters they run.
AdaptiveMethod::~AdaptiveMethod() { threads_.reset(); }

Status AdaptiveMethod::stepHere(record::SignalReader* reader, const AnnotatedBeat* beat,
                                const std::optional<AnnotatedBeat>& next) {
    // One batch per meter with a single step in it, the same shape the threads deliver, so
    // takeMeasured serves both ways. A null beat means the end of the record, and the reader is
    // then not touched, which is why finish may pass null for both.
    batches_.resize(meters_.size());
    for (std::size_t place = 0; place < meters_.size(); ++place) {
        MeasuredBatch& batch = batches_[place];
        batch.steps.clear();
        batch.beats.clear();
        batch.steps.push_back(beat ? stepMeter(meters_[place], *reader, *beat, next, batch.beats)
                                   : endMeter(meters_[place], batch.beats));
        if (!batch.steps.back().status) return failureOf(batch.steps.back().status);
    }
    takeMeasured();
    return success();
}

const std::vector<const AdaptiveBeat*>& AdaptiveMethod::placingsOf(
    std::size_t place, std::size_t index, std::size_t step, const std::vector<std::size_t>& first) {
    // Every meter measures the beats in their order: the beat that is the
    // n-th this signal's meter measured is the n-th of every other's.
    const std::size_t ordinal = lanes_[place].released + index;
    // A null entry stands for a signal that did not measure this beat at this step. The vector is
    // reused, so the result holds only until the next call.
    placings_.assign(lanes_.size(), nullptr);
    for (std::size_t other = 0; other < lanes_.size(); ++other) {
        const std::size_t released = lanes_[other].released;
        const std::size_t from = first[other];
        // The step covers [from, end) of the other signal's batch. With released 10 and index 2
        // the ordinal is 12; another signal with released 11, from 0 and two beats measured covers
        // 11 and 12, so its placing is beats[1]. This relies on released still counting the beats
        // before the batch, so take must not run until the joint pass is over.
        const std::size_t end = from + batches_[other].steps[step].measured;
        if (ordinal >= released + from && ordinal < released + end)
            placings_[other] = &batches_[other].beats[ordinal - released];
    }
    return placings_;
}

void AdaptiveMethod::takeMeasured() {
    if (joint_) {
        // Beat after beat of the batch, each signal's beats measured at it,
        // on every average as it stands after it; the fiducial offsets
        // those of the beats before it.
        std::vector<const AverageState*> states(lanes_.size());
        std::vector<std::optional<std::int64_t>> placed(lanes_.size());
        std::vector<std::size_t> next(lanes_.size(), 0);  // of each signal's beats
        // The batches are walked in step, so each must hold as many steps as the first.
        for (std::size_t k = 0; k < batches_.front().steps.size(); ++k) {
            for (std::size_t place = 0; place < lanes_.size(); ++place) {
                const MeterStep& step = batches_[place].steps[k];
                states[place] = step.state.get();
                placed[place] = step.placedFiducial;
            }
            // Where each beat lies, from every signal's placing of it before
            // any is measured (and moved to the record's samples).
            origins_.clear();
            // next stays put in this pass and moves on only in the measuring one. Both passes
            // visit the beats in the same order, which is what lets a running origin index pair
            // them up.
            for (std::size_t place = 0; place < lanes_.size(); ++place)
                for (std::size_t m = 0; m < batches_[place].steps[k].measured; ++m)
                    origins_.push_back(
                        beatOrigin(placingsOf(place, next[place] + m, k, next), offsets_));
            StepBounds step;
            std::size_t origin = 0;
            for (std::size_t place = 0; place < lanes_.size(); ++place)
                for (std::size_t m = 0; m < batches_[place].steps[k].measured; ++m)
                    lanes_[place].joint.measure(batches_[place].beats[next[place]++], states,
                                                offsets_, step, origins_[origin++]);
            // Noted after the step's beats are measured, so that they see only the offsets of
            // earlier steps.
            offsets_.note(placed);
        }
    }
    for (std::size_t place = 0; place < lanes_.size(); ++place)
        for (AdaptiveBeat& measured : batches_[place].beats)
            take(lanes_[place], std::move(measured));
}

Status AdaptiveMethod::takeFromThreads(bool all, std::vector<MeasuredBeat>& out) {
    // The threads run at most this many batches ahead, which bounds the
    // memory that the beats waiting here hold.
    constexpr std::size_t mostAhead = 2;
    for (;;) {
        // With three batches pending, add waits for one; with two or fewer it takes only what is
        // already done. finish waits until none is pending.
        const bool wait = threads_->pending() > (all ? 0 : mostAhead);
        if (!threads_->takeNext(batches_, wait)) return success();
        for (MeasuredBatch& batch : batches_)
            if (!batch.status) return failureOf(batch.status);
        takeMeasured();
        // Given back only after takeMeasured, which points into the batches' states and moves
        // their beats out.
        threads_->giveBack(batches_);
        emitReady(out);
    }
}

Status AdaptiveMethod::add(record::SignalReader& reader, const AnnotatedBeat& beat,
                           const std::optional<AnnotatedBeat>& next,
                           std::vector<MeasuredBeat>& out) {
    if (threads_) {
        threads_->give(beat, next);
        return takeFromThreads(false, out);
    }
    if (const Status stepped = stepHere(&reader, &beat, next); !stepped) return stepped;
    emitReady(out);
    return success();
}

Status AdaptiveMethod::finish(std::vector<MeasuredBeat>& out) {
    if (threads_) {
        // An empty beat tells the threads that the record is over, as the null beat does in
        // stepHere.
        threads_->give(std::nullopt, std::nullopt);
        if (const Status taken = takeFromThreads(true, out); !taken) return taken;
    } else if (const Status stepped = stepHere(nullptr, nullptr, std::nullopt); !stepped) {
        return stepped;
    }
    for (Lane& lane : lanes_) {
        // decide subtracts the level from every measured deviation, so the level is settled before
        // the waiting rows go on. They in turn must reach the tracker before its finish, which
        // decides on the points it still holds.
        lane.reference.settle();
        while (!lane.waiting.empty()) {
            MeasuredBeat row = std::move(lane.waiting.front());
            lane.waiting.pop_front();
            decide(lane, std::move(row));
        }
        decided_.clear();
        lane.tracker.finish(decided_);
        moveDecided(lane);
    }
    emitReady(out);
    return success();
}

void AdaptiveMethod::take(Lane& lane, AdaptiveBeat beat) {
    MeasuredBeat row;
    row.index = lane.released++;
    // The lane's place is worked out from its address, so lane must be an element of lanes_, not a
    // copy.
    row.signal = settings_.signals[static_cast<std::size_t>(&lane - lanes_.data())];
    // Read before the beat is moved into the row on the next line.
    row.counts = countsForEpisodes(beat);
    row.measured = std::move(beat);
    // Going straight on keeps the beats in order, because waiting is emptied at the moment the
    // level becomes known.
    if (lane.reference.level()) return decide(lane, std::move(row));
    if (row.counts)
        lane.reference.note(*row.measured.fiducialSample,
                            row.measured.measurement->deviationMillivolts);
    lane.waiting.push_back(std::move(row));
    // The note above may have completed the level; then the whole queue goes on, oldest first,
    // this row last.
    if (!lane.reference.level()) return;
    while (!lane.waiting.empty()) {
        MeasuredBeat waiting = std::move(lane.waiting.front());
        lane.waiting.pop_front();
        decide(lane, std::move(waiting));
    }
}

void AdaptiveMethod::decide(Lane& lane, MeasuredBeat row) {
    if (row.measured.measurement)
        row.relativeMillivolts =
            row.measured.measurement->deviationMillivolts - *lane.reference.level();
    row.verdict = stVerdictOf(row.relativeMillivolts, settings_.thresholds);
    DeviationPoint point;
    // The series goes in time order, as the beats do; their fiducial points
    // need not, where two annotations of one QRS (a detector's double
    // detection, or beats closer than the window each is placed in) put the
    // later one's on the earlier one's QRS, or before it: an episode's
    // extreme would then lie before its onset.
    point.sample =
        std::max(row.measured.fiducialSample.value_or(row.measured.beat.sample), lane.lastSample);
    // If the last point lay at 5000 and this beat's fiducial is at 4990, the point goes in at
    // 5000, while the row keeps 4990.
    lane.lastSample = point.sample;
    // A beat that does not count still gives the tracker a point, only without a value, so that
    // points and undecided rows stay one to one.
    if (row.counts) point.relativeMillivolts = row.relativeMillivolts;
    // Queued before the tracker sees the point, as the tracker may decide on it at once and
    // moveDecided then looks for its row here.
    lane.undecided.push_back(std::move(row));
    decided_.clear();
    lane.tracker.add(point, decided_);
    moveDecided(lane);
}

void AdaptiveMethod::moveDecided(Lane& lane) {
    // Decided points carry no link to their rows: the oldest undecided row belongs to the first of
    // them, which holds as long as the tracker decides in the order the points were added.
    for (const DecidedPoint& decided : decided_) {
        lane.undecided.front().episode = decided.episode;
        lane.ready.push_back(std::move(lane.undecided.front()));
        lane.undecided.pop_front();
    }
    decided_.clear();
}

void AdaptiveMethod::emitReady(std::vector<MeasuredBeat>& out) {
    for (;;) {
        // The front rows of the lanes belong to the same beat, as each lane has let out equally
        // many. With three rows ready in one lane and one in another, a single beat leaves and two
        // rows stay behind.
        for (const Lane& lane : lanes_)
            if (lane.ready.empty()) return;
        for (Lane& lane : lanes_) {
            out.push_back(std::move(lane.ready.front()));
            lane.ready.pop_front();
        }
    }
}

std::vector<record::StEpisode> AdaptiveMethod::episodes() const {
    std::vector<record::StEpisode> all;
    for (const Lane& lane : lanes_)
        all.insert(all.end(), lane.tracker.episodes().begin(), lane.tracker.episodes().end());
    return inOnsetOrder(std::move(all));
}

// place must be below the number of signals; the reference returned belongs to the lane and is
// empty until the level is known.
const std::optional<double>& AdaptiveMethod::referenceMillivolts(std::size_t place) const {
    return lanes_[place].reference.level();
}

}  // namespace stmeasure
