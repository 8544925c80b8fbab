/*
 * Measures several signals at once, with one thread for each meter. Batches of beats go into every
 * lane; each meter's thread takes them in order and puts back one step for each beat given, along
 * with the beats measured. Where every meter has blockSamples 1, one more thread follows the same
 * batches and puts the samples into the lanes as pieces, at most two waiting in each. takeNext
 * joins one batch from every lane, so the results keep the order of giving. The end of the record
 * travels as an empty beat, and closing the queues ends the threads.
 */
#include "stmeasure/meterThreads.h"

#include "record/physicalTable.h"

#include <system_error>
#include <utility>

namespace stmeasure {

namespace {

// Beats handed over at a time: a handing over costs as much as some beats'
// work, and a thread a batch ahead of another costs only memory.
constexpr std::size_t beatsABatch = 64;
// Pieces read ahead of a meter: enough that it seldom waits for the next.
constexpr std::size_t piecesAhead = 2;

// A failed step carries only its status and its count of beats; its state and placedFiducial stay
// as constructed.
MeterStep afterwards(AdaptiveMeter& meter, common::Status status, std::size_t measured) {
    MeterStep step;
    step.status = std::move(status);
    step.measured = measured;
    if (!step.status) return step;
    if (meter.settings.sharesAverages && !meter.average.median.empty())
        step.state = averageState(meter);
    step.placedFiducial = meter.placedFiducial;
    return step;
}

}  // namespace

MeterStep stepMeter(AdaptiveMeter& meter, record::SignalReader& reader, const AnnotatedBeat& beat,
                    const std::optional<AnnotatedBeat>& next, std::vector<AdaptiveBeat>& measured) {
    // measured may already hold beats of earlier steps in the batch, so the step counts only what
    // this call adds: 10 before and 12 after give 2. With these counts the flat list can be
    // divided among the steps again.
    const std::size_t before = measured.size();
    common::Status added = addBeat(meter, reader, beat, next, measured);
    return afterwards(meter, std::move(added), measured.size() - before);
}

MeterStep endMeter(AdaptiveMeter& meter, std::vector<AdaptiveBeat>& measured) {
    const std::size_t before = measured.size();
    finishBeats(meter, measured);
    return afterwards(meter, common::success(), measured.size() - before);
}

template <typename T>
void MeterThreads::Handoff<T>::put(T batch) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batches_.push_back(std::move(batch));
    }
    arrived_.notify_one();
}

// Closing does not discard what is queued: batches left are still handed out, and nullopt comes
// only once the queue is both closed and empty.
template <typename T>
std::optional<T> MeterThreads::Handoff<T>::take() {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait(lock, [this] { return closed_ || !batches_.empty(); });
    if (batches_.empty()) return std::nullopt;
    T batch = std::move(batches_.front());
    batches_.pop_front();
    return batch;
}

template <typename T>
std::optional<T> MeterThreads::Handoff<T>::tryTake() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (batches_.empty()) return std::nullopt;
    T batch = std::move(batches_.front());
    batches_.pop_front();
    return batch;
}

template <typename T>
void MeterThreads::Handoff<T>::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    arrived_.notify_all();
}

common::Status MeterThreads::PieceQueue::next(SignalStretch& piece) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || !pieces_.empty(); });
    if (pieces_.empty()) return common::failure("the record's reading stopped");
    SignalPiece front = std::move(pieces_.front());
    pieces_.pop_front();
    lock.unlock();
    // The meter waiting for a piece and the reading thread waiting for room share one condition
    // variable, so each change wakes both.
    changed_.notify_all();
    if (!front.status) return front.status;
    piece = std::move(front.stretch);
    return common::success();
}

// Waits while two pieces are queued, which bounds the memory a slow meter can cost. A closed or
// abandoned queue drops the piece instead, so the reading thread goes on to the other lanes.
void MeterThreads::PieceQueue::put(SignalPiece piece) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || abandoned_ || pieces_.size() < piecesAhead; });
    if (closed_ || abandoned_) return;
    pieces_.push_back(std::move(piece));
    lock.unlock();
    changed_.notify_all();
}

void MeterThreads::PieceQueue::abandon() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
        pieces_.clear();
    }
    changed_.notify_all();
}

void MeterThreads::PieceQueue::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

std::unique_ptr<MeterThreads> MeterThreads::start(std::vector<AdaptiveMeter>& meters,
                                                  const ReaderOpener& openReader) {
    // hardware_concurrency may return 0 where the number is not known; that too gives no threads.
    if (meters.size() < 2 || !openReader || std::thread::hardware_concurrency() < 2) return nullptr;
    std::unique_ptr<MeterThreads> threads(new MeterThreads());
    threads->openReader_ = openReader;
    // All lanes exist before the first thread starts, because the threads index lanes_ without a
    // lock. Each is held by pointer, so its address stays valid for the meters' pieces.
    for (std::size_t m = 0; m < meters.size(); ++m)
        threads->lanes_.push_back(std::make_unique<Lane>());
    // One reading serves every meter where the meters read the record's
    // samples as they are, as on one thread (AdaptiveMeter::readsAlongside).
    threads->reading_ = true;
    std::vector<int> signals;
    for (const AdaptiveMeter& meter : meters) {
        // One meter with another blockSamples turns the shared reading off for all of them.
        threads->reading_ = threads->reading_ && meter.blockSamples == 1;
        signals.push_back(meter.settings.signal);
    }
    try {
        if (threads->reading_) {
            for (std::size_t m = 0; m < meters.size(); ++m)
                meters[m].pieces = &threads->lanes_[m]->pieces;
            threads->threads_.emplace_back(&MeterThreads::read, threads.get(), signals,
                                           ratesOf(meters.front()));
        }
        // The meters are passed by reference: the vector must neither move its elements nor end
        // while the threads run.
        for (std::size_t m = 0; m < meters.size(); ++m)
            threads->threads_.emplace_back(&MeterThreads::run, threads.get(), std::ref(meters[m]),
                                           m);
    } catch (const std::system_error&) {
        for (AdaptiveMeter& meter : meters) meter.pieces = nullptr;
        // No beat was given: the threads started end without touching their meters.
        threads->stop();
        return nullptr;
    }
    return threads;
}

MeterThreads::~MeterThreads() { stop(); }

// Every queue is closed before the first join, since a thread may be waiting on any of them.
// Batches already queued are still taken before the threads end. A second call finds no threads
// left to join.
void MeterThreads::stop() {
    for (const std::unique_ptr<Lane>& lane : lanes_) {
        lane->beats.close();
        lane->pieces.close();
    }
    toRead_.close();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
    threads_.clear();
}

void MeterThreads::run(AdaptiveMeter& meter, std::size_t place) {
    Lane& lane = *lanes_[place];
    std::optional<record::SignalReader> reader;
    common::Status status;  // once failed, every later beat has the failure
    while (std::optional<std::vector<Given>> beats = lane.beats.take()) {
        MeasuredBatch measured;
        // A batch given back brings its vectors' capacity along; where none is waiting, a new one
        // is used rather than waiting.
        if (std::optional<MeasuredBatch> used = lane.used.tryTake()) measured = std::move(*used);
        std::vector<MeterStep>& steps = measured.steps;
        steps.reserve(beats->size());
        for (const Given& given : *beats) {
            if (status && !reader) {
                common::Result<record::SignalReader> opened = openReader_();
                if (opened)
                    reader.emplace(std::move(*opened));
                else
                    status = common::failureOf(opened);
            }
            if (status) {
                steps.push_back(
                    given.beat ? stepMeter(meter, *reader, *given.beat, given.next, measured.beats)
                               : endMeter(meter, measured.beats));
                status = steps.back().status;
                // The reading thread must not wait for a meter that reads no more.
                if (!status) lane.pieces.abandon();
            } else {
                // After a failure each beat still gets a step, with no beats measured, so a batch
                // has as many steps as beats were given.
                steps.push_back(MeterStep{status, 0, {}, {}});
            }
        }
        measured.status = status;
        lane.measured.put(std::move(measured));
    }
    // Lets a waiting takeNext see that no more batches will come.
    lane.measured.close();
}

void MeterThreads::read(std::vector<int> signals, MeterRates rates) {
    std::optional<record::SignalReader> reader;
    common::Status status;  // a failure goes to every meter, at its next piece
    std::vector<record::PhysicalTable> toMillivolts;
    // tables keeps pointers into toMillivolts, so the room is reserved first: a reallocation while
    // the signals are added would leave the earlier pointers dangling.
    toMillivolts.reserve(signals.size());
    std::vector<const record::PhysicalTable*> tables;
    if (common::Result<record::SignalReader> opened = openReader_(); opened)
        reader.emplace(std::move(*opened));
    else
        status = common::failureOf(opened);
    for (int signal : signals) {
        // tables may stay shorter than signals after a failure; it is then not used, as the loop
        // below hands on the status instead of reading.
        if (!status) break;
        if (signal < 0 || static_cast<std::size_t>(signal) >= reader->header().signals.size())
            status = common::failure("the record has no signal " + std::to_string(signal));
        else
            tables.push_back(&toMillivolts.emplace_back(
                reader->header().signals[static_cast<std::size_t>(signal)]));
    }
    const std::int64_t length = reader ? reader->length() : 0;
    SampleSpan held;
    while (std::optional<std::vector<Given>> beats = toRead_.take()) {
        for (const Given& given : *beats) {
            if (!given.beat) continue;
            SampleSpan span = beatSpan(rates, *given.beat, given.next);
            const std::optional<SampleSpan> piece =
                pieceFor(held, span, length, rates.samplesPerSecond);
            if (!piece) continue;
            // The span is held even when the reading has failed, so that the next beat is still
            // compared with the latest piece.
            held = *piece;
            if (!status) {
                for (const std::unique_ptr<Lane>& lane : lanes_) lane->pieces.put({status, {}});
                continue;
            }
            // Piece k belongs to signal k and lane k, the order in which start listed the meters.
            // A full lane holds up the pieces of those after it.
            std::vector<SignalPiece> pieces = readPiece(*reader, signals, tables, *piece);
            for (std::size_t k = 0; k < signals.size(); ++k)
                lanes_[k]->pieces.put(std::move(pieces[k]));
        }
    }
}

void MeterThreads::give(const std::optional<AnnotatedBeat>& beat,
                        const std::optional<AnnotatedBeat>& next) {
    batch_.push_back(Given{beat, next});
    // The end is handed over at once, however few beats are waiting: 150 beats and the end go as
    // batches of 64, 64 and 23.
    if (batch_.size() >= beatsABatch || !beat) flush();
}

void MeterThreads::flush() {
    if (batch_.empty()) return;
    for (const std::unique_ptr<Lane>& lane : lanes_) lane->beats.put(batch_);
    if (reading_) toRead_.put(batch_);
    batch_.clear();
    // Counts a batch once, not once for each lane, as taken_ does in takeNext.
    ++handed_;
}

// Clearing keeps the vectors' capacity for the lane's next batch. The batches must be in lane
// order, as takeNext gives them.
void MeterThreads::giveBack(std::vector<MeasuredBatch>& batches) {
    for (std::size_t place = 0; place < batches.size() && place < lanes_.size(); ++place) {
        MeasuredBatch& batch = batches[place];
        batch.status = common::success();
        batch.steps.clear();
        batch.beats.clear();
        lanes_[place]->used.put(std::move(batch));
    }
    batches.clear();
}

bool MeterThreads::takeNext(std::vector<MeasuredBatch>& batches, bool wait) {
    // A batch not yet full would otherwise stay here, and its beats would not be waited for.
    if (wait) flush();
    if (pending() == 0) return false;
    for (const std::unique_ptr<Lane>& lane : lanes_) {
        // A call that does not wait may get batches from some lanes only. These stay in received,
        // and the next call asks just the lanes still lacking one, so batches of different turns
        // are not mixed.
        if (!lane->received.empty()) continue;
        std::optional<MeasuredBatch> batch =
            wait ? lane->measured.take() : lane->measured.tryTake();
        // The lane closed without a batch: an empty one with a failure takes its place, so that
        // the caller gets an answer for every lane.
        if (!batch && wait) {
            batch.emplace();
            batch->status = common::failure("a signal's measurement ended before its beats");
        }
        if (!batch) return false;
        lane->received.push_back(std::move(*batch));
    }
    batches.clear();
    for (const std::unique_ptr<Lane>& lane : lanes_) {
        batches.push_back(std::move(lane->received.front()));
        lane->received.pop_front();
    }
    ++taken_;
    return true;
}

}  // namespace stmeasure
