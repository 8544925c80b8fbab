#include "stmeasure/adaptiveMethod.h"

#include "stmeasure/median.h"

#include <algorithm>

namespace stmeasure {

namespace {

using common::failure;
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

bool countsForEpisodes(const AdaptiveBeat& beat) {
    return beat.measurement &&
           (beat.entry == AverageEntry::entered || beat.entry == AverageEntry::restarted);
}

}  // namespace

AdaptiveMethod::AdaptiveMethod(const MethodSettings& settings, double samplesPerSecond)
    : settings_(settings) {
    lanes_.reserve(settings.signals.size());
    for (int signal : settings.signals) {
        AdaptiveSettings meterSettings;
        meterSettings.signal = signal;
        meterSettings.averageBeats = settings.averageBeats;
        meterSettings.heartRatePerMinute = settings.heartRatePerMinute;
        meterSettings.stOffsetSeconds = settings.stOffsetSeconds;
        meterSettings.highestWorkingRate = settings.highestWorkingRate;
        lanes_.push_back(
            Lane{makeAdaptiveMeter(meterSettings, samplesPerSecond),
                 ReferenceWindow(settings.reference, settings.thresholds, samplesPerSecond),
                 EpisodeTracker(rulesFor(settings, signal, samplesPerSecond)),
                 0,
                 {},
                 {},
                 {},
                 {}});
    }
    // The meters read the same windows, beat for beat: one pass over the
    // record's pieces serves them all.
    if (lanes_.size() > 1 && lanes_.front().meter.blockSamples == 1)
        for (std::size_t place = 1; place < lanes_.size(); ++place)
            lanes_.front().meter.readsAlongside.push_back(&lanes_[place].meter);
}

double AdaptiveMethod::fiducialOffset(std::size_t place) const {
    const std::deque<double>& offsets = lanes_[place].fiducialOffsets;
    return offsets.empty() ? 0.0 : medianOf({offsets.begin(), offsets.end()});
}

Neighbours AdaptiveMethod::neighboursOf(std::size_t place) {
    Neighbours neighbours;
    if (settings_.fiducials != FiducialRule::joint || lanes_.size() < 2) return neighbours;
    const double own = fiducialOffset(place);
    for (std::size_t other = 0; other < lanes_.size(); ++other) {
        if (other == place) continue;
        AdaptiveMeter& meter = lanes_[other].meter;
        const LeadGeometry* geometry =
            meter.average.median.empty() ? nullptr : &averageGeometry(meter);
        neighbours.push_back(
            NeighbourAverage{&meter.average.median, own - fiducialOffset(other), geometry});
    }
    return neighbours;
}

// How far each signal's fiducial points lie from the first signal's, from the
// beat just placed on all of them.
void AdaptiveMethod::noteFiducials() {
    const std::optional<std::int64_t>& first = lanes_.front().meter.placedFiducial;
    if (!first) return;
    for (std::size_t place = 1; place < lanes_.size(); ++place) {
        const std::optional<std::int64_t>& own = lanes_[place].meter.placedFiducial;
        if (!own) continue;
        std::deque<double>& offsets = lanes_[place].fiducialOffsets;
        offsets.push_back(static_cast<double>(*own - *first));
        if (offsets.size() > settings_.averageBeats) offsets.pop_front();
    }
}

Status AdaptiveMethod::add(record::SignalReader& reader, const AnnotatedBeat& beat,
                           const std::optional<AnnotatedBeat>& next,
                           std::vector<MeasuredBeat>& out) {
    for (std::size_t place = 0; place < lanes_.size(); ++place) {
        Lane& lane = lanes_[place];
        measured_.clear();
        const Status added =
            addBeat(lane.meter, reader, beat, next, measured_, neighboursOf(place));
        if (!added) return failure(added.error);
        for (AdaptiveBeat& measured : measured_) take(lane, std::move(measured));
    }
    if (lanes_.size() > 1) noteFiducials();
    emitReady(out);
    return success();
}

void AdaptiveMethod::finish(std::vector<MeasuredBeat>& out) {
    for (std::size_t place = 0; place < lanes_.size(); ++place) {
        Lane& lane = lanes_[place];
        measured_.clear();
        finishBeats(lane.meter, measured_, neighboursOf(place));
        for (AdaptiveBeat& measured : measured_) take(lane, std::move(measured));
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
}

void AdaptiveMethod::take(Lane& lane, AdaptiveBeat beat) {
    MeasuredBeat row;
    row.index = lane.released++;
    row.signal = lane.meter.settings.signal;
    row.counts = countsForEpisodes(beat);
    row.measured = std::move(beat);
    if (lane.reference.level()) return decide(lane, std::move(row));
    if (row.counts)
        lane.reference.note(*row.measured.fiducialSample,
                            row.measured.measurement->deviationMillivolts);
    lane.waiting.push_back(std::move(row));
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
    point.sample = row.measured.fiducialSample.value_or(row.measured.beat.sample);
    if (row.counts) point.relativeMillivolts = row.relativeMillivolts;
    lane.undecided.push_back(std::move(row));
    decided_.clear();
    lane.tracker.add(point, decided_);
    moveDecided(lane);
}

void AdaptiveMethod::moveDecided(Lane& lane) {
    for (const DecidedPoint& decided : decided_) {
        lane.undecided.front().episode = decided.episode;
        lane.ready.push_back(std::move(lane.undecided.front()));
        lane.undecided.pop_front();
    }
    decided_.clear();
}

void AdaptiveMethod::emitReady(std::vector<MeasuredBeat>& out) {
    for (;;) {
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

const std::optional<double>& AdaptiveMethod::referenceMillivolts(std::size_t place) const {
    return lanes_[place].reference.level();
}

}  // namespace stmeasure
