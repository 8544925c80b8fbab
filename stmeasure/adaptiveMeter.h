// The adaptive ST measurement of one signal, beat after beat: each beat is
// placed on its QRS, freed of baseline wander, tested against the average
// beat and, when it is a normal beat like the others, added to it. A beat is
// measured on the average once N/2 more beats have entered it, so that the
// average is centred on the beat and follows a changing ST without lagging:
// isoelectric level, J point, ST point and the ST deviation.
#pragma once

#include "common/result.h"
#include "record/physicalTable.h"
#include "record/signalReader.h"
#include "stmeasure/averageBeat.h"
#include "stmeasure/baseline.h"
#include "stmeasure/jointFiducials.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace stmeasure {

// Above this rate a signal is measured at a working rate of at most this
// many samples a second: every window of the method spans a fixed time, so
// at the record's own rate the work a beat would grow with the square of the
// rate (hours for a record of 100 kHz), while a QRS holds nothing above a
// few hundred Hz that the measurement reads.
inline constexpr double defaultHighestWorkingRate = 1000;

// How many of the record's samples make one working sample (their mean) at
// samplesPerSecond: 1 up to highestWorkingRate, else the least whole number
// that brings the rate to it or below.
std::int64_t samplesPerBlock(double samplesPerSecond,
                             double highestWorkingRate = defaultHighestWorkingRate);

struct AdaptiveSettings {
    int signal = 0;
    std::size_t averageBeats = defaultAverageBeats;  // N
    std::optional<double> heartRatePerMinute;        // none: from the RR intervals
    std::optional<double> stOffsetSeconds;           // none: by the heart rate
    double highestWorkingRate = defaultHighestWorkingRate;
    // Whether each state of the average is kept for the QRS bounds joined
    // across signals (jointFiducials.h): each beat measured holds the state
    // it was measured on, and stays in working samples (see measureJointly).
    bool sharesAverages = false;
};

// The average beat's window around its fiducial point: room for the PR
// segment of the widest QRS before it and for the ST point of the widest QRS
// after it. J lies after the fiducial point, so no ST point more than
// shapeAfterSeconds after J can lie inside it.
inline constexpr double shapeBeforeSeconds = 0.34;
inline constexpr double shapeAfterSeconds = 0.32;

// The ST point after J: 80 ms, or 60 ms from 120 beats a minute on.
inline constexpr double stOffsetSeconds = 0.08;
inline constexpr double fastStOffsetSeconds = 0.06;
inline constexpr double fastHeartRatePerMinute = 120;
double stOffsetFor(double heartRatePerMinute);

struct AnnotatedBeat {
    std::int64_t sample = 0;  // the annotation's sample
    int code = 0;             // its annotation type
};

// Why a beat did or did not enter the average.
enum class AverageEntry {
    entered,
    restarted,   // the latest of many outliers in a row: the average starts afresh from it
    notNormal,   // its type does not build the average (ectopic, paced, ...)
    outlier,     // it differs grossly from the average
    unreadable,  // its samples lie outside the record or are invalid
};
const char* averageEntryName(AverageEntry entry);

// Where the average beat was measured, as sample numbers of the record
// around this beat's fiducial point, and what was measured there (mV, the
// beat's baseline removed).
struct StMeasurement {
    std::int64_t isoelectricFirst = 0;
    std::int64_t isoelectricEnd = 0;  // not included
    std::int64_t onsetSample = 0;     // the QRS onset: its first sample
    std::int64_t jSample = 0;
    std::int64_t stSample = 0;
    double isoelectricMillivolts = 0;
    double jMillivolts = 0;
    double stMillivolts = 0;
    // How far the baseline removed from this beat moved from its isoelectric
    // level to its ST point: the bias that wander would have given.
    double baselineMillivolts = 0;
    double deviationMillivolts = 0;  // ST level minus isoelectric level
};

// One state of a meter's average beat, as the joint bounds read it; it
// outlives the meter's average, which changes with every beat, so that the
// joint bounds can be found on another thread while the meter goes on.
struct AverageState {
    BeatShape median;
    LeadGeometry geometry;  // as leadGeometry gives it, its noise held a few states (averageNoise)
};

// States of an average no longer held, kept for the next ones: a state is
// made for every beat and let go on whichever thread used it last, and the
// memory allocator would otherwise move every one between threads.
class AverageStatePool {
public:
    std::unique_ptr<AverageState> take();
    void give(AverageState* state);

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<AverageState>> spare_;
};

struct AdaptiveBeat {
    AnnotatedBeat beat;
    AverageEntry entry = AverageEntry::unreadable;
    std::optional<std::int64_t> fiducialSample;
    std::size_t averagedBeats = 0;  // beats in the average after this one
    std::optional<double> heartRatePerMinute;
    std::optional<StMeasurement>
        measurement;    // none while the average is too small or cannot be measured
    Baseline baseline;  // under the beat, in the record's samples
    // With AdaptiveSettings::sharesAverages: the state of the average it was
    // measured on, and how many times the average had started afresh then.
    std::shared_ptr<const AverageState> measuredOn;
    std::size_t restarts = 0;
};

// A stretch of the signal in mV: sample first + i is millivolts[i] (NaN if invalid).
struct SignalStretch {
    std::int64_t first = 0;
    std::vector<double> millivolts;
};

// A piece of a signal as read, or why it could not be.
struct SignalPiece {
    common::Status status;
    SignalStretch stretch;
};

// Where a meter's pieces of its signal come from when they are read for it
// elsewhere (meterThreads.h: one reading of the record for every signal): the
// very pieces the meter would read itself, in the order it would read them.
class PieceFeed {
public:
    virtual ~PieceFeed() = default;
    // The next piece, into piece (its room reused), or why it could not be read.
    virtual common::Status next(SignalStretch& piece) = 0;
};

// Samples [first, end), working samples.
struct SampleSpan {
    std::int64_t first = 0;
    std::int64_t end = 0;
};
// A meter's rates and what measuring a beat again takes of its settings,
// for use away from the meter, which may be busy with later beats on another
// thread meanwhile.
struct MeterRates {
    double samplesPerSecond = 250;  // the working rate
    std::int64_t blockSamples = 1;
    std::optional<double> stOffsetSeconds;
};

// The samples that placing beat (next the one after it) reads, at the
// working rate and blocks of rates.
SampleSpan beatSpan(const MeterRates& rates, const AnnotatedBeat& beat,
                    const std::optional<AnnotatedBeat>& next);
// span cut to a record of length working samples; and the piece read for it
// when held (what was read last) does not hold it, none when it does or
// span is empty. The piece reaches readAheadSeconds on at least.
std::optional<SampleSpan> pieceFor(const SampleSpan& held, SampleSpan& span, std::int64_t length,
                                   double samplesPerSecond);
// The samples of signals over piece in mV, toMillivolts[k] converting those
// of signals[k]: read in one pass over the record where all of them can be;
// where one cannot, each is read alone, so that the others still are and
// each has its own failure.
std::vector<SignalPiece> readPiece(record::SignalReader& reader, const std::vector<int>& signals,
                                   const std::vector<const record::PhysicalTable*>& toMillivolts,
                                   const SampleSpan& piece);

// Every position the meter gives (AdaptiveBeat) is a sample of the record;
// inside, it works on the working samples, each the mean of a block of the
// record's samples.
struct AdaptiveMeter {
    AdaptiveSettings settings;
    double samplesPerSecond = 250;  // the working rate
    double recordSamplesPerSecond = 250;
    std::int64_t blockSamples = 1;  // of the record's, a working sample
    AverageBeat average;
    std::deque<double> rrSeconds;                    // the last N intervals between beats
    std::optional<std::int64_t> previousBeatSample;  // the record's
    std::optional<Knot> previousKnot;                // of the beat before, when it was a normal one
    // Where the isoelectric level of the latest average lay, from its fiducial point.
    double isoelectricOffsetSeconds = -0.08;
    // The J points (positions in the average beat) of the latest beats
    // measured on the current average shape.
    std::deque<double> recentJPositions;
    // Beats placed but not measured yet, with the count of beats that
    // entered the average after each.
    std::deque<std::pair<AdaptiveBeat, std::size_t>> waiting;
    SignalStretch readAhead;  // the piece of the signal read last
    // The signal's samples in mV, made on the first read.
    std::optional<record::PhysicalTable> toMillivolts;
    // The next beat's annotation and fiducial sample, found with this one's baseline.
    std::optional<std::pair<std::int64_t, std::int64_t>> nextFiducial;
    // The fiducial sample of the beat placed last, when it could be placed
    // (a working sample, as the averages' offsets between signals are).
    std::optional<std::int64_t> placedFiducial;
    // With sharesAverages, the average as it is now (none again whenever it
    // changes, until it is asked for), and how many times it started afresh.
    std::shared_ptr<const AverageState> state;
    std::size_t restarts = 0;
    // Where the states come from; shared with those still held elsewhere.
    std::shared_ptr<AverageStatePool> statePool = std::make_shared<AverageStatePool>();
    SlopeNoiseScratch noiseScratch;  // kept for the geometry of every state of the average
    // The slope's noise of the average as last worked out, how many times it
    // was asked for since, and after which restart (see averageNoise).
    double heldNoise = 0;
    std::size_t noiseHeldFor = 0;
    std::optional<std::size_t> noiseOfRestart;
    // The meters of the record's other signals measured beat for beat with
    // this one, at its rate: each piece this meter reads is read for them in
    // the same pass over the record, into their readAhead, since their
    // windows are the same as this one's. They must outlive this meter.
    std::vector<AdaptiveMeter*> readsAlongside;
    // Where the pieces come from when another reads them for this meter
    // (none: it reads them itself); it must outlive the meter's reading.
    PieceFeed* pieces = nullptr;
};

AdaptiveMeter makeAdaptiveMeter(const AdaptiveSettings& settings, double samplesPerSecond);

// The J point a beat is measured at is the median of the J points found on the
// averages of the last this many beats measured (its own included): where the
// QRS ends at a slope near the threshold, two consecutive averages, which
// differ by one beat in N, can place J on either side of a wave's end, and
// the ST point would jump with it by tens of ms for a beat or two.
inline constexpr std::size_t steadyJBeats = 5;

// Adds found (this beat's J on its average) to recent, which keeps the last
// steadyJBeats, and gives their median.
double steadyJPosition(std::deque<double>& recent, double found);

// Places beat and adds it to the average when it builds it; next is the beat
// after it, whose PR segment bounds the baseline under this one. Appends to
// measured the beats now measured, in order, each on the signal's own QRS
// bounds. Fails only when the signal does not exist or cannot be read.
common::Status addBeat(AdaptiveMeter& meter, record::SignalReader& reader,
                       const AnnotatedBeat& beat, const std::optional<AnnotatedBeat>& next,
                       std::vector<AdaptiveBeat>& measured);

// With sharesAverages: the meter's average as it is now, its geometry
// worked out on the first call after the average changed.
const std::shared_ptr<const AverageState>& averageState(AdaptiveMeter& meter);

// The beats are over: measures those still waiting.
void finishBeats(AdaptiveMeter& meter, std::vector<AdaptiveBeat>& measured);

MeterRates ratesOf(const AdaptiveMeter& meter);

// The average beats of the other signals whose QRS bounds are joined with
// this one's (see jointFiducials.h).
using Neighbours = std::vector<NeighbourAverage>;

// Where an average beat at this working rate holds its fiducial point.
std::size_t fiducialIndex(double samplesPerSecond);

// The bounds combined from a state of a signal's average and the other
// signals' (combinedQrsBounds), on the layout of that state.
std::optional<QrsBounds> combinedBounds(const MeterRates& rates, const AverageState& own,
                                        const Neighbours& neighbours);

// A beat a meter with sharesAverages measured, measured again on the same
// state of the average at the bounds combined from every signal's
// (combinedQrsBounds on the layout of that state; none: the state's own)
// and J steadied over recentJ (the signal's joint J points, as
// AdaptiveMeter::recentJPositions holds its own), then moved to the
// record's samples. The state's positions lie in the record around placed,
// the working sample where the beat's leads together put this signal's
// fiducial point (see JointBeats), as long as J lies no earlier than the
// beat's own fiducial point and at most latestJSeconds later; else around
// its own. Neither the baseline's knots nor the
// outlier test take these bounds: each signal's stay its own, so that a
// meter never waits for another.
void measureJointly(const MeterRates& rates, AdaptiveBeat& beat,
                    const std::optional<QrsBounds>& combined, std::deque<double>& recentJ,
                    std::int64_t placed);

}  // namespace stmeasure
