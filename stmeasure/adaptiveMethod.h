// The adaptive ST method over the beats of a record, on one signal or
// several at once: beats in, one measured beat a beat and signal out, with
// its deviation relative to the signal's reference level, its verdict and the
// ST episode it lies in. Each signal has its own average beat, reference
// level and episodes; with several signals the QRS's onset and J point are
// by default found from all of them together (jointFiducials.h).
//
// With several signals and a way to open the record again, each signal's
// meter runs on a thread of its own (meterThreads.h); the rows are the same
// as on one thread.
//
// A beat leaves once every signal has decided on it: its rows wait while
// the reference level is not known (the first 30 s), and while the episode
// tracker has not decided on them (about two minutes at most, see
// episodeDetection.h). The rows of a beat leave together, in the order of
// the signals asked for.
#pragma once

#include "common/result.h"
#include "record/signalReader.h"
#include "record/stEpisodes.h"
#include "stmeasure/adaptiveMeter.h"
#include "stmeasure/episodeDetection.h"
#include "stmeasure/jointBeats.h"
#include "stmeasure/meterThreads.h"
#include "stmeasure/referenceWindow.h"
#include "stmeasure/stVerdict.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace stmeasure {

// Where a beat's QRS onset and J point come from when several signals are measured.
enum class FiducialRule {
    joint,      // once a beat, from every signal's average beat
    perSignal,  // each signal's from its own average beat
};

struct MethodSettings {
    std::vector<int> signals{0};                     // record signals, from 0, each once
    std::size_t averageBeats = defaultAverageBeats;  // N
    std::optional<double> heartRatePerMinute;        // none: from the RR intervals
    std::optional<double> stOffsetSeconds;           // none: by the heart rate
    StThresholds thresholds;
    ReferenceSettings reference;
    FiducialRule fiducials = FiducialRule::joint;
    // Records of a higher rate are measured at a rate brought down to this
    // or below (adaptiveMeter.h); every position given is the record's.
    double highestWorkingRate = defaultHighestWorkingRate;
};

// Below this rate a QRS of 60-100 ms is a handful of samples, too few to
// find its steepest slope, onset and J: the method refuses such a record.
inline constexpr double lowestSamplesPerSecond = 100;

struct MeasuredBeat {
    std::size_t index = 0;  // the beat's position among those given, from 0
    int signal = 0;
    AdaptiveBeat measured;
    // A normal beat that entered the average and was measured: the beats
    // that make the reference level and the episodes.
    bool counts = false;
    std::optional<double> relativeMillivolts;  // deviation minus the reference level
    StVerdict verdict = StVerdict::unmeasured;
    int episode = 0;  // number of the signal's ST episode it lies in, from 1; 0 for none
};

class AdaptiveMethod {
public:
    // openReader, when given, opens the record again for each signal's
    // thread; without it every signal is measured on the caller's thread.
    AdaptiveMethod(const MethodSettings& settings, double samplesPerSecond,
                   const ReaderOpener& openReader = {});
    // The meters' threads and the first signal's meter, which reads for the
    // others (AdaptiveMeter::readsAlongside), hold the meters' places.
    AdaptiveMethod(const AdaptiveMethod&) = delete;
    AdaptiveMethod& operator=(const AdaptiveMethod&) = delete;
    AdaptiveMethod(AdaptiveMethod&&) = default;
    AdaptiveMethod& operator=(AdaptiveMethod&&) = default;
    ~AdaptiveMethod();

    // The next beat, next the one after it (its PR segment bounds the
    // baseline under this one). Appends to out the rows now decided. Fails
    // only when a signal cannot be read (on a signal's thread, this beat's
    // or an earlier one's reading).
    common::Status add(record::SignalReader& reader, const AnnotatedBeat& beat,
                       const std::optional<AnnotatedBeat>& next, std::vector<MeasuredBeat>& out);
    // The beats are over: every row left. Fails as add does.
    common::Status finish(std::vector<MeasuredBeat>& out);

    // Every signal's episodes, in onset order (of equal onsets, in the order
    // of the signals); the end of one under way may move until finish.
    std::vector<record::StEpisode> episodes() const;
    // The reference level of the signal at this place in settings.signals,
    // once it is known.
    const std::optional<double>& referenceMillivolts(std::size_t place) const;

private:
    struct Lane {
        ReferenceWindow reference;
        EpisodeTracker tracker;
        std::size_t released = 0;            // beats the meter has measured
        std::deque<MeasuredBeat> waiting;    // until the reference level is known
        std::deque<MeasuredBeat> undecided;  // until the tracker has decided on them
        std::deque<MeasuredBeat> ready;      // decided, until every signal has decided
        JointBeats joint;                    // with joint bounds
        std::int64_t lastSample = 0;         // of the latest point given to the tracker
    };

    // The beats each meter measured at a beat (or the end) on this thread.
    common::Status stepHere(record::SignalReader* reader, const AnnotatedBeat* beat,
                            const std::optional<AnnotatedBeat>& next);
    // The measured beats of the batches the threads are done with; with all,
    // of every batch given, else of all but the last few.
    common::Status takeFromThreads(bool all, std::vector<MeasuredBeat>& out);
    // What the meters did with some beats, batches_[s] the signal's at place
    // s: the beats they measured meanwhile measured again with joint bounds
    // where they are joint, and taken on.
    void takeMeasured();
    // The beat at index of the signal at place's batch, on every signal
    // where it is among the beats measured at this step of the batches
    // (first[s]: the signal's first beat measured at it), for beatOrigin.
    const std::vector<const AdaptiveBeat*>& placingsOf(std::size_t place, std::size_t index,
                                                       std::size_t step,
                                                       const std::vector<std::size_t>& first);
    void take(Lane& lane, AdaptiveBeat beat);
    void decide(Lane& lane, MeasuredBeat row);
    void moveDecided(Lane& lane);
    void emitReady(std::vector<MeasuredBeat>& out);

    MethodSettings settings_;
    bool joint_ = false;
    std::vector<AdaptiveMeter> meters_;  // a signal's, at the same place as its lane
    std::vector<Lane> lanes_;
    std::unique_ptr<MeterThreads> threads_;       // none: the meters run here
    FiducialOffsets offsets_;                     // with joint bounds
    std::vector<MeasuredBatch> batches_;          // reused between beats, a meter's
    std::vector<DecidedPoint> decided_;           // likewise
    std::vector<const AdaptiveBeat*> placings_;   // likewise
    std::vector<std::optional<double>> origins_;  // likewise
};

}  // namespace stmeasure
