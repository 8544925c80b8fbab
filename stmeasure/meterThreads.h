// The meters of several signals, each run on a thread of its own, a batch of
// beats at a time. A meter never waits for another: the joint bounds
// (jointBeats.h) are found afterwards on the caller's thread, from the states
// of the averages the meters hand over with every beat. One more thread
// reads the record once for all of them, the pieces each would read itself
// (AdaptiveMeter::pieces), as the meters on one thread share one reading; at
// a working rate below the record's each meter reads for itself. So the
// threads meet once a batch or a piece, and the beats come out as on one
// thread, row for row.
#pragma once

#include "common/result.h"
#include "record/signalReader.h"
#include "stmeasure/adaptiveMeter.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace stmeasure {

// What a meter did with one beat, or with the end of the beats.
struct MeterStep {
    common::Status status;                      // a failure ends the meter's work
    std::size_t measured = 0;                   // beats measured meanwhile
    std::shared_ptr<const AverageState> state;  // with sharesAverages; none while empty
    std::optional<std::int64_t> placedFiducial;
};

// Runs one beat (next the one after it) through the meter, appending the
// beats it measures to measured.
MeterStep stepMeter(AdaptiveMeter& meter, record::SignalReader& reader, const AnnotatedBeat& beat,
                    const std::optional<AnnotatedBeat>& next, std::vector<AdaptiveBeat>& measured);
// The end of the beats through the meter, likewise.
MeterStep endMeter(AdaptiveMeter& meter, std::vector<AdaptiveBeat>& measured);

// Opens a reader of the record of its own for a meter's thread.
using ReaderOpener = std::function<common::Result<record::SignalReader>()>;

// What a meter did with a batch of beats given: a step a beat, and the beats
// it measured meanwhile.
struct MeasuredBatch {
    common::Status status;
    std::vector<MeterStep> steps;
    std::vector<AdaptiveBeat> beats;
};

class MeterThreads {
public:
    // Starts a thread for each meter, which must outlive this; none when the
    // machine cannot run them side by side or a thread does not start (the
    // meters are then untouched).
    static std::unique_ptr<MeterThreads> start(std::vector<AdaptiveMeter>& meters,
                                               const ReaderOpener& openReader);
    ~MeterThreads();
    MeterThreads(const MeterThreads&) = delete;
    MeterThreads& operator=(const MeterThreads&) = delete;

    // The next beat for every meter (next the one after it), or without a
    // beat the end of the beats; handed over a batch at a time.
    void give(const std::optional<AnnotatedBeat>& beat, const std::optional<AnnotatedBeat>& next);
    // Beat batches handed over whose measured beats have not all been taken.
    std::size_t pending() const { return handed_ - taken_; }
    // Takes the measured beats of the oldest pending batch, each signal's in
    // batches[s], once every signal's are there; with wait, waits for them
    // (handing over what was given first).
    bool takeNext(std::vector<MeasuredBatch>& batches, bool wait);
    // Batches taken and done with, for their meters to fill again: the
    // room that a thread's allocations made stays with that thread.
    void giveBack(std::vector<MeasuredBatch>& batches);

private:
    struct Given {
        std::optional<AnnotatedBeat> beat;
        std::optional<AnnotatedBeat> next;
    };
    // Batches passed from one thread to another.
    template <typename T>
    class Handoff {
    public:
        void put(T batch);
        // Waits for a batch; none once closed and empty.
        std::optional<T> take();
        std::optional<T> tryTake();
        void close();

    private:
        std::mutex mutex_;
        std::condition_variable arrived_;
        std::deque<T> batches_;
        bool closed_ = false;
    };
    // The pieces read for one meter, at most a few ahead of it.
    class PieceQueue : public PieceFeed {
    public:
        common::Status next(SignalStretch& piece) override;
        // Waits while the meter has enough pieces ahead of it.
        void put(SignalPiece piece);
        // The meter reads no more (it failed): pieces put are let go.
        void abandon();
        void close();

    private:
        std::mutex mutex_;
        std::condition_variable changed_;
        std::deque<SignalPiece> pieces_;
        bool abandoned_ = false;
        bool closed_ = false;
    };
    struct Lane {
        PieceQueue pieces;
        Handoff<std::vector<Given>> beats;
        Handoff<MeasuredBatch> measured;
        Handoff<MeasuredBatch> used;  // given back, emptied
        std::deque<MeasuredBatch> received;
    };

    MeterThreads() = default;
    void flush();
    void stop();
    void run(AdaptiveMeter& meter, std::size_t place);
    void read(std::vector<int> signals, MeterRates rates);

    ReaderOpener openReader_;  // called on each thread, which may be long after start
    std::vector<std::unique_ptr<Lane>> lanes_;
    bool reading_ = false;                // whether a thread reads for the meters
    Handoff<std::vector<Given>> toRead_;  // the beats, for the reading thread
    std::vector<std::thread> threads_;
    std::vector<Given> batch_;
    std::size_t handed_ = 0;
    std::size_t taken_ = 0;
};

}  // namespace stmeasure
