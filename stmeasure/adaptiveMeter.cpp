// Each beat's samples are read once, in one window that reaches to the next
// beat's PR segment. The baseline under a beat is the straight line through
// the isoelectric levels of this beat and the next one, taken where the
// latest average beat had its isoelectric level: wander that changes slowly
// against a heartbeat is removed, and with it the bias that a sloping
// baseline would give the ST deviation.
#include "stmeasure/adaptiveMeter.h"

#include "stmeasure/beatGeometry.h"
#include "stmeasure/beatTypes.h"
#include "stmeasure/median.h"
#include "stmeasure/wideVectors.h"
#include "record/signalFormat.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace stmeasure {

namespace {

using common::failure;
using common::Result;
using common::Status;
using common::success;

// Where the fiducial point is looked for around the annotation: annotations
// sit anywhere from the QRS onset to its peak.
constexpr double searchBeforeSeconds = 0.1;
constexpr double searchAfterSeconds = 0.15;
// Once there is an average, the fiducial point moves to where the beat
// matches it best, within this much, over the QRS.
constexpr double alignSeconds = 0.04;
constexpr double matchBeforeSeconds = 0.06;
constexpr double matchAfterSeconds = 0.1;
// The outlier test compares the beat with the average over the QRS complex
// only: an ectopic beat or a burst of noise changes it, while a change of the
// ST segment, however fast, is what the average must follow.
constexpr double compareBeforeSeconds = 0.08;
constexpr double compareAfterSeconds = 0.1;
// The level of a knot of the baseline: the mean over 20 ms.
constexpr double knotHalfSeconds = 0.01;
// The ST level: the mean over the samples within 4 ms of the ST point.
constexpr double stHalfSeconds = 0.004;
// A next beat further away than this does not bound the baseline (a pause,
// a gap in the annotations); longer RR intervals count for no heart rate.
constexpr double longestRrSeconds = 3;
// How many times in a row the slope's noise of an average is taken as it was
// last worked out (see averageNoise).
constexpr std::size_t noiseHeldStates = 4;
// Heart rate for the ST point before any RR interval is known.
constexpr double assumedHeartRatePerMinute = 75;
constexpr double secondsPerMinute = 60;
// The signal is read in pieces of this length.
constexpr double readAheadSeconds = 30;

std::int64_t samplesIn(double seconds, double samplesPerSecond) {
    return static_cast<std::int64_t>(std::lround(seconds * samplesPerSecond));
}

// A stretch of the meter's read-ahead piece, not a copy of it: valid until
// that piece is read anew (by this meter or one it is read alongside).
struct SignalWindow {
    std::int64_t first = 0;
    const double* millivolts = nullptr;  // NaN for invalid samples
    std::int64_t count = 0;
};

// The record's samples of one signal from recordFirst, as many as out holds
// blocks of block samples, each block's mean in mV in out (NaN when it holds
// an invalid sample). The digital samples are summed as they are, and only
// their mean converted: at a high rate the reading is most of the work. Read
// a chunk at a time, so that a record of a high rate needs no more memory
// than one of an ordinary rate.
common::Status readBlocks(AdaptiveMeter& meter, record::SignalReader& reader,
                          std::int64_t recordFirst, std::vector<double>& out) {
    constexpr std::int64_t chunkSamples = 1 << 18;
    const std::int64_t block = meter.blockSamples;
    const std::int64_t chunkBlocks = std::max<std::int64_t>(1, chunkSamples / block);
    const int signal = meter.settings.signal;
    const record::SignalSpec& signalSpec =
        reader.header().signals[static_cast<std::size_t>(signal)];
    const record::SignalFormat* format = record::findSignalFormat(signalSpec.format);
    const int formatInvalid = format ? format->invalidSample : record::invalidSampleMark;
    std::vector<int> samples;
    for (std::int64_t done = 0; done < static_cast<std::int64_t>(out.size());) {
        const std::int64_t blocks =
            std::min(chunkBlocks, static_cast<std::int64_t>(out.size()) - done);
        const std::int64_t from = recordFirst + done * block;
        if (const Status read = reader.readSignal(signal, from, from + blocks * block, samples);
            !read)
            return read;
        for (std::int64_t b = 0; b < blocks; ++b) {
            // Without a branch a sample, so that the loop runs on many at once.
            std::int64_t sum = 0;
            int invalid = 0;
            for (std::int64_t i = b * block; i < (b + 1) * block; ++i) {
                const int sample = samples[static_cast<std::size_t>(i)];
                invalid |= static_cast<int>(sample == record::invalidSampleMark) |
                           static_cast<int>(sample == formatInvalid);
                sum += sample;
            }
            const double mean = static_cast<double>(sum) / static_cast<double>(block);
            out[static_cast<std::size_t>(done + b)] =
                invalid == 0 ? (mean - signalSpec.baseline) / signalSpec.adcGain : NAN;
        }
        done += blocks;
    }
    return success();
}

// Samples [first, end) cut to the record, served from the meter's stretch of
// the signal, which is read ahead a piece at a time: beats come in time
// order, and one read of many seconds costs far less than one a beat.
// Working samples: at a rate brought down, a last block the record does not
// fill is left out.
Result<SignalWindow> readWindow(AdaptiveMeter& meter, record::SignalReader& reader,
                                SampleSpan span) {
    const std::int64_t length = reader.length() / meter.blockSamples;
    SignalStretch& read = meter.readAhead;
    const std::optional<SampleSpan> piece =
        pieceFor(SampleSpan{read.first,
                            read.first + static_cast<std::int64_t>(read.millivolts.size())},
                 span, length, meter.samplesPerSecond);
    const std::int64_t first = span.first;
    const std::int64_t end = span.end;
    SignalWindow window{first, nullptr, 0};
    if (end <= first) return success(window);
    if (piece) {
        const std::int64_t pieceEnd = piece->end;
        if (meter.pieces) {
            if (const Status fed = meter.pieces->next(read); !fed) {
                read.millivolts.clear();
                return failure(fed.error);
            }
            // What was read elsewhere is what this meter would read itself.
            if (read.first != first ||
                static_cast<std::int64_t>(read.millivolts.size()) != pieceEnd - first) {
                read.millivolts.clear();
                return failure("signal " + std::to_string(meter.settings.signal) +
                               ": a piece read for it is not the one it needs");
            }
        } else if (meter.blockSamples == 1) {
            std::vector<AdaptiveMeter*> meters{&meter};
            meters.insert(meters.end(), meter.readsAlongside.begin(), meter.readsAlongside.end());
            std::vector<int> signals;
            std::vector<const record::PhysicalTable*> toMillivolts;
            for (AdaptiveMeter* each : meters) {
                const int signal = each->settings.signal;
                if (!each->toMillivolts)
                    each->toMillivolts.emplace(
                        reader.header().signals[static_cast<std::size_t>(signal)]);
                signals.push_back(signal);
                toMillivolts.push_back(&*each->toMillivolts);
            }
            std::vector<SignalPiece> pieces = readPiece(reader, signals, toMillivolts, *piece);
            if (!pieces.front().status) return failure(pieces.front().status.error);
            // A meter read alongside whose signal cannot be read reads it
            // itself, and fails there.
            for (std::size_t k = 0; k < meters.size(); ++k)
                if (pieces[k].status) meters[k]->readAhead = std::move(pieces[k].stretch);
        } else {
            read.millivolts.resize(static_cast<std::size_t>(pieceEnd - first));
            if (const Status blocks =
                    readBlocks(meter, reader, first * meter.blockSamples, read.millivolts);
                !blocks) {
                read.millivolts.clear();
                return failure(blocks.error);
            }
            read.first = first;
        }
    }
    window.millivolts = read.millivolts.data() + (first - read.first);
    window.count = end - first;
    return success(window);
}

double meanOver(const double* values, std::int64_t first, std::int64_t end) {
    double sum = 0;
    for (std::int64_t i = first; i < end; ++i) sum += values[i];
    return sum / static_cast<double>(end - first);
}

// The steepest sample near a beat annotation at index annotation of the
// window, or none when its search range is not in the window.
std::optional<std::int64_t> steepestNear(const AdaptiveMeter& meter, const SignalWindow& window,
                                         std::int64_t annotation) {
    const double f = meter.samplesPerSecond;
    const std::int64_t first = annotation - samplesIn(searchBeforeSeconds, f);
    const std::int64_t end = annotation + samplesIn(searchAfterSeconds, f) + 1;
    if (first < 0 || end > window.count) return std::nullopt;
    const std::optional<std::size_t> steepest =
        steepestSample(window.millivolts, static_cast<std::size_t>(window.count),
                       static_cast<std::size_t>(first), static_cast<std::size_t>(end), f);
    if (!steepest) return std::nullopt;
    return static_cast<std::int64_t>(*steepest);
}

// The index within alignSeconds of steepest where the window matches the
// beat shape average best over the QRS, both taken about their means. The
// candidates' sums run side by side, each in the order of a sum of its own:
// one after the other, each would wait on its every addition.
STMEASURE_WIDE_VECTORS std::int64_t matchedTo(const AdaptiveMeter& meter, const BeatShape& average,
                                              const SignalWindow& window, std::int64_t steepest) {
    const double f = meter.samplesPerSecond;
    const std::int64_t center = samplesIn(shapeBeforeSeconds, f);
    const std::int64_t before = samplesIn(matchBeforeSeconds, f);
    const std::int64_t after = samplesIn(matchAfterSeconds, f);
    const double averageMean = meanOver(average.data(), center - before, center + after + 1);
    const std::int64_t reach = samplesIn(alignSeconds, f);
    // The candidates whose stretch lies in the window.
    const std::int64_t firstCandidate = std::max(steepest - reach, before);
    const std::int64_t lastCandidate = std::min(steepest + reach, window.count - after - 1);
    if (lastCandidate < firstCandidate) return steepest;
    const auto candidates = static_cast<std::size_t>(lastCandidate - firstCandidate + 1);
    // samples[k] is the sample k after the first candidate's (k may be negative).
    const double* samples = window.millivolts + firstCandidate;
    const auto at = [samples](std::size_t candidate, std::int64_t k) {
        return samples[static_cast<std::int64_t>(candidate) + k];
    };
    std::vector<double> means(candidates, 0.0);
    for (std::int64_t k = -before; k <= after; ++k)
        for (std::size_t c = 0; c < candidates; ++c) means[c] += at(c, k);
    for (double& mean : means) mean /= static_cast<double>(before + after + 1);
    std::vector<double> distances(candidates, 0.0);
    for (std::int64_t k = -before; k <= after; ++k) {
        const double averageHere = average[static_cast<std::size_t>(center + k)] - averageMean;
        for (std::size_t c = 0; c < candidates; ++c) {
            const double d = (at(c, k) - means[c]) - averageHere;
            distances[c] += d * d;
        }
    }
    std::int64_t best = steepest;
    double bestDistance = INFINITY;
    for (std::size_t c = 0; c < candidates; ++c) {
        if (distances[c] < bestDistance) {
            bestDistance = distances[c];
            best = firstCandidate + static_cast<std::int64_t>(c);
        }
    }
    return best;
}

// The fiducial point near a beat annotation at index annotation of the
// window: the steepest sample, moved to where the beat matches the average
// best; none when its search range is not in the window.
std::optional<std::int64_t> fiducialNear(const AdaptiveMeter& meter, const SignalWindow& window,
                                         std::int64_t annotation) {
    const std::optional<std::int64_t> steepest = steepestNear(meter, window, annotation);
    if (!steepest) return std::nullopt;
    const BeatShape& average = meter.average.median;
    if (average.empty()) return *steepest;
    return matchedTo(meter, average, window, *steepest);
}

// The baseline's level at a beat whose fiducial point is at index fiducial;
// none when its window is not in the window.
std::optional<double> knotLevel(const AdaptiveMeter& meter, const SignalWindow& window,
                                std::int64_t fiducial, std::int64_t& knotCenter) {
    const double f = meter.samplesPerSecond;
    knotCenter = fiducial + samplesIn(meter.isoelectricOffsetSeconds, f);
    const std::int64_t half = samplesIn(knotHalfSeconds, f);
    if (knotCenter - half < 0 || knotCenter + half + 1 > window.count) return std::nullopt;
    return meanOver(window.millivolts, knotCenter - half, knotCenter + half + 1);
}

std::optional<double> heartRate(const AdaptiveMeter& meter) {
    if (meter.settings.heartRatePerMinute) return meter.settings.heartRatePerMinute;
    if (meter.rrSeconds.empty()) return std::nullopt;
    const double mean = std::accumulate(meter.rrSeconds.begin(), meter.rrSeconds.end(), 0.0) /
                        static_cast<double>(meter.rrSeconds.size());
    return secondsPerMinute / mean;
}

void noteRr(AdaptiveMeter& meter, std::int64_t sample) {
    if (meter.previousBeatSample) {
        const double rr =
            static_cast<double>(sample - *meter.previousBeatSample) / meter.recordSamplesPerSecond;
        if (rr > 0 && rr <= longestRrSeconds) {
            meter.rrSeconds.push_back(rr);
            if (meter.rrSeconds.size() > meter.settings.averageBeats) meter.rrSeconds.pop_front();
        }
    }
    meter.previousBeatSample = sample;
}

struct ShapeMeasurement {
    StMeasurement measurement;
    LevelWindow isoelectric;
};

// An average beat measured at its QRS bounds, positions given around the
// record sample of this beat's fiducial point. With recentJ the beat is
// measured at the median J point of the latest beats (its own joins it),
// else at the average's own.
std::optional<ShapeMeasurement> measureShape(const BeatShape& average, std::optional<QrsBounds> qrs,
                                             std::deque<double>* recentJ, double offsetSeconds,
                                             std::int64_t fiducialSample, double f) {
    const std::size_t center = fiducialIndex(f);
    if (!qrs) return std::nullopt;
    if (recentJ) {
        qrs->jPosition = steadyJPosition(*recentJ, qrs->jPosition);
        qrs->j = static_cast<std::size_t>(std::lround(qrs->jPosition));
    }
    const std::optional<LevelWindow> isoelectric = findIsoelectric(average, qrs->lowStretchEnd, f);
    if (!isoelectric) return std::nullopt;
    // The ST point to a fraction of a sample, its level interpolated.
    const double stPosition = qrs->jPosition + offsetSeconds * f;
    // Compared as a double first: an offset the caller did not bound would
    // make the conversion below undefined.
    if (!(stPosition + 1 < static_cast<double>(average.size()))) return std::nullopt;
    const auto stBelow = static_cast<std::size_t>(std::floor(stPosition));
    if (stBelow + 1 >= average.size()) return std::nullopt;
    const std::size_t st = static_cast<std::size_t>(std::lround(stPosition));

    const auto toRecord = [&](std::size_t index) {
        return fiducialSample + static_cast<std::int64_t>(index) -
               static_cast<std::int64_t>(center);
    };
    StMeasurement measurement;
    measurement.isoelectricFirst = toRecord(isoelectric->first);
    measurement.isoelectricEnd = toRecord(isoelectric->end);
    measurement.onsetSample = toRecord(qrs->onset);
    measurement.jSample = toRecord(qrs->j);
    measurement.stSample = toRecord(st);
    measurement.isoelectricMillivolts = isoelectric->millivolts;
    measurement.jMillivolts = average[qrs->j];
    const auto half = static_cast<std::size_t>(samplesIn(stHalfSeconds, f));
    const double fraction = stPosition - static_cast<double>(stBelow);
    measurement.stMillivolts = (1 - fraction) * levelAround(average, stBelow, half) +
                               fraction * levelAround(average, stBelow + 1, half);
    measurement.deviationMillivolts = measurement.stMillivolts - measurement.isoelectricMillivolts;
    return ShapeMeasurement{measurement, *isoelectric};
}

double offsetFor(const std::optional<double>& stOffset, std::optional<double> heartRatePerMinute) {
    return stOffset.value_or(stOffsetFor(heartRatePerMinute.value_or(assumedHeartRatePerMinute)));
}

// The slope's noise of the average as it is now. The noise of a median of
// many beats moves little from one beat to the next, and working it out (a
// median of the shape's second differences) is a tenth of a meter's work:
// it is worked out anew every few times it is asked for, and for a shape
// that started afresh.
double averageNoise(AdaptiveMeter& meter) {
    if (meter.noiseOfRestart != meter.restarts || ++meter.noiseHeldFor >= noiseHeldStates) {
        meter.heldNoise =
            slopeNoise(meter.average.median, meter.samplesPerSecond, meter.noiseScratch);
        meter.noiseHeldFor = 0;
        meter.noiseOfRestart = meter.restarts;
    }
    return meter.heldNoise;
}

// The meter's average measured at its own QRS bounds, positions given around
// the record sample of this beat's fiducial point; with steadyJ at the median
// J point of the latest beats (its own joins meter.recentJPositions). The
// baseline's next knots lie where this measurement found the PR segment.
std::optional<StMeasurement> measureAverage(AdaptiveMeter& meter,
                                            std::optional<double> heartRatePerMinute,
                                            std::int64_t fiducialSample, bool steadyJ) {
    const BeatShape& average = meter.average.median;
    const double f = meter.samplesPerSecond;
    const std::size_t center = fiducialIndex(f);
    std::optional<QrsBounds> qrs = meter.settings.sharesAverages
                                       ? averageState(meter)->geometry.bounds
                                       : findQrsBounds(average, center, f);
    // Measured alone, the QRS begins where the slope leaves the PR segment's
    // noise, as the joint bounds have it; the isoelectric window stays
    // before the threshold's crossing.
    if (qrs && !meter.settings.sharesAverages)
        qrs->onset =
            onsetLeavingNoise(average, qrs->lowStretchEnd, qrsSteepestSlope(average, center, f),
                              averageNoise(meter), f);
    const std::optional<ShapeMeasurement> measured =
        measureShape(average, qrs, steadyJ ? &meter.recentJPositions : nullptr,
                     offsetFor(meter.settings.stOffsetSeconds, heartRatePerMinute), fiducialSample,
                     f);
    if (!measured) return std::nullopt;
    const LevelWindow& knotWindow = measured->isoelectric;
    meter.isoelectricOffsetSeconds =
        (static_cast<double>(knotWindow.first + knotWindow.end) / 2 - static_cast<double>(center)) /
        f;
    return measured->measurement;
}

}  // namespace

double steadyJPosition(std::deque<double>& recent, double found) {
    recent.push_back(found);
    if (recent.size() > steadyJBeats) recent.pop_front();
    return medianOf({recent.begin(), recent.end()});
}

double stOffsetFor(double heartRatePerMinute) {
    return heartRatePerMinute >= fastHeartRatePerMinute ? fastStOffsetSeconds : stOffsetSeconds;
}

const char* averageEntryName(AverageEntry entry) {
    switch (entry) {
        case AverageEntry::entered: return "entered";
        case AverageEntry::restarted: return "restarted";
        case AverageEntry::notNormal: return "not-normal";
        case AverageEntry::outlier: return "outlier";
        case AverageEntry::unreadable: return "unreadable";
    }
    return "";
}

std::int64_t samplesPerBlock(double samplesPerSecond, double highestWorkingRate) {
    if (!(samplesPerSecond > highestWorkingRate) || !(highestWorkingRate > 0)) return 1;
    return static_cast<std::int64_t>(std::ceil(samplesPerSecond / highestWorkingRate));
}

AdaptiveMeter makeAdaptiveMeter(const AdaptiveSettings& settings, double samplesPerSecond) {
    AdaptiveMeter meter;
    meter.settings = settings;
    meter.settings.averageBeats = std::max<std::size_t>(1, settings.averageBeats);
    meter.blockSamples = samplesPerBlock(samplesPerSecond, settings.highestWorkingRate);
    meter.recordSamplesPerSecond = samplesPerSecond;
    meter.samplesPerSecond = meter.blockSamples == 1
                                 ? samplesPerSecond
                                 : samplesPerSecond / static_cast<double>(meter.blockSamples);
    meter.average.capacity = meter.settings.averageBeats;
    return meter;
}

namespace {

// The working sample whose block holds the record's sample.
std::int64_t workingSample(std::int64_t block, std::int64_t recordSample) {
    return recordSample >= 0 ? recordSample / block : -((block - 1 - recordSample) / block);
}

AnnotatedBeat workingBeat(std::int64_t block, const AnnotatedBeat& beat) {
    return AnnotatedBeat{workingSample(block, beat.sample), beat.code};
}

AnnotatedBeat workingBeat(const AdaptiveMeter& meter, const AnnotatedBeat& beat) {
    return workingBeat(meter.blockSamples, beat);
}

// Whether the next beat (next, given as recordNext) bounds the baseline under
// beat, both in working samples: it comes after and not after a pause.
bool bounds(const AnnotatedBeat& beat, const std::optional<AnnotatedBeat>& recordNext,
            const AnnotatedBeat& next, double f) {
    return recordNext && next.sample > beat.sample &&
           static_cast<double>(next.sample - beat.sample) <= longestRrSeconds * f;
}

// A working sample is the mean of its block: its place in the record is the
// block's middle (of an even block, the earlier of the two middle samples),
// the same for every position, so that distances between them stay whole
// blocks.
std::int64_t recordSample(std::int64_t blockSamples, std::int64_t working) {
    return working * blockSamples + (blockSamples - 1) / 2;
}

// The beat's positions moved from the working samples to the record's,
// once it is measured (its baseline's level is read in working samples).
AdaptiveBeat inRecordSamples(std::int64_t blockSamples, AdaptiveBeat beat) {
    if (blockSamples == 1) return beat;
    const auto to = [blockSamples](std::int64_t& sample) {
        sample = recordSample(blockSamples, sample);
    };
    if (beat.fiducialSample) to(*beat.fiducialSample);
    if (beat.measurement) {
        StMeasurement& m = *beat.measurement;
        to(m.isoelectricFirst);
        to(m.isoelectricEnd);
        to(m.onsetSample);
        to(m.jSample);
        to(m.stSample);
    }
    for (Knot& knot : beat.baseline.knots)
        knot.sample = knot.sample * static_cast<double>(blockSamples) +
                      static_cast<double>((blockSamples - 1) / 2);
    return beat;
}

// What wander did to the measured beat's deviation.
void noteBaseline(AdaptiveBeat& beat) {
    if (!beat.measurement) return;
    StMeasurement& m = *beat.measurement;
    const double isoelectricCenter = static_cast<double>(m.isoelectricFirst + m.isoelectricEnd) / 2;
    m.baselineMillivolts =
        beat.baseline.at(static_cast<double>(m.stSample)) - beat.baseline.at(isoelectricCenter);
    m.deviationMillivolts = m.stMillivolts - m.isoelectricMillivolts;
}

// Measures the beat on the average as it is now.
void measureOn(AdaptiveMeter& meter, AdaptiveBeat& beat) {
    beat.averagedBeats = meter.average.beats.size();
    if (!beat.fiducialSample || beat.averagedBeats < minimumBeats(meter.average)) return;
    if (meter.settings.sharesAverages) {
        beat.measuredOn = averageState(meter);
        beat.restarts = meter.restarts;
    }
    beat.measurement = measureAverage(meter, beat.heartRatePerMinute, *beat.fiducialSample, true);
    noteBaseline(beat);
}

// A beat measured leaves the meter; one to be measured again (sharesAverages)
// stays in working samples.
void leave(AdaptiveMeter& meter, AdaptiveBeat beat, std::vector<AdaptiveBeat>& measured) {
    measured.push_back(meter.settings.sharesAverages
                           ? std::move(beat)
                           : inRecordSamples(meter.blockSamples, std::move(beat)));
}

void release(AdaptiveMeter& meter, std::vector<AdaptiveBeat>& measured, bool all) {
    const std::size_t after = meter.average.capacity / 2;
    while (!meter.waiting.empty() && (all || meter.waiting.front().second >= after)) {
        AdaptiveBeat beat = std::move(meter.waiting.front().first);
        meter.waiting.pop_front();
        measureOn(meter, beat);
        leave(meter, std::move(beat), measured);
    }
}

// The average is about to be given up for the run of outliers that ends with
// the beat now placed. The beats waiting from before that run are of the old
// shape: they are measured on the average they belong to, as it is, and not
// on the new one, which is built from beats after them and would move their
// ST by however much the beats changed.
void releaseBeforeOutliers(AdaptiveMeter& meter, std::vector<AdaptiveBeat>& measured) {
    std::size_t runStart = meter.waiting.size();
    for (std::size_t i = meter.waiting.size(); i-- > 0;) {
        const AverageEntry entry = meter.waiting[i].first.entry;
        if (entry == AverageEntry::entered || entry == AverageEntry::restarted) break;
        if (entry == AverageEntry::outlier) runStart = i;
    }
    for (std::size_t i = 0; i < runStart; ++i) {
        AdaptiveBeat beat = std::move(meter.waiting.front().first);
        meter.waiting.pop_front();
        measureOn(meter, beat);
        leave(meter, std::move(beat), measured);
    }
}

// The beat placed and, when it builds it, added to the average.
// Annotations come in the record's samples; here they are working samples.
Result<AdaptiveBeat> placeBeat(AdaptiveMeter& meter, record::SignalReader& reader,
                               const AnnotatedBeat& recordBeat,
                               const std::optional<AnnotatedBeat>& recordNext,
                               std::vector<AdaptiveBeat>& measured) {
    const int signal = meter.settings.signal;
    if (signal < 0 || static_cast<std::size_t>(signal) >= reader.header().signals.size())
        return failure("the record has no signal " + std::to_string(signal));
    const double f = meter.samplesPerSecond;
    const AnnotatedBeat beat = workingBeat(meter, recordBeat);
    const AnnotatedBeat next = recordNext ? workingBeat(meter, *recordNext) : AnnotatedBeat{};
    AdaptiveBeat result;
    result.beat = recordBeat;
    noteRr(meter, recordBeat.sample);
    result.heartRatePerMinute = heartRate(meter);

    const bool nextBounds = bounds(beat, recordNext, next, f);
    const Result<SignalWindow> window =
        readWindow(meter, reader, beatSpan(ratesOf(meter), recordBeat, recordNext));
    if (!window) return failure(window.error);

    // The fiducial point found as the previous beat's neighbour, when it was.
    std::optional<std::int64_t> fiducial;
    if (meter.nextFiducial && meter.nextFiducial->first == beat.sample)
        fiducial = meter.nextFiducial->second - window->first;
    else
        fiducial = fiducialNear(meter, *window, beat.sample - window->first);
    meter.nextFiducial.reset();
    const std::int64_t before = samplesIn(shapeBeforeSeconds, f);
    const std::int64_t after = samplesIn(shapeAfterSeconds, f);
    std::int64_t knot = 0;
    const std::optional<double> level =
        fiducial ? knotLevel(meter, *window, *fiducial, knot) : std::nullopt;
    if (!fiducial || !level || *fiducial - before < 0 || *fiducial + after + 1 > window->count)
        return success(result);
    result.fiducialSample = window->first + *fiducial;

    // The baseline through this beat's knot and its neighbours' (an ectopic
    // beat has no PR segment where a normal one has it).
    Baseline& baseline = result.baseline;
    const Knot own{static_cast<double>(window->first + knot), *level};
    const std::optional<Knot> previous = meter.previousKnot;
    meter.previousKnot.reset();
    if (previous && previous->sample < own.sample &&
        own.sample - previous->sample <= longestRrSeconds * f &&
        std::isfinite(previous->millivolts))
        baseline.knots.push_back(*previous);
    baseline.knots.push_back(own);
    if (buildsAverage(beat.code) && std::isfinite(own.millivolts)) meter.previousKnot = own;
    if (nextBounds && buildsAverage(next.code)) {
        const std::optional<std::int64_t> nextFiducial =
            fiducialNear(meter, *window, next.sample - window->first);
        if (nextFiducial)
            meter.nextFiducial = std::make_pair(next.sample, window->first + *nextFiducial);
        std::int64_t nextKnot = 0;
        const std::optional<double> nextLevel =
            nextFiducial ? knotLevel(meter, *window, *nextFiducial, nextKnot) : std::nullopt;
        if (nextLevel && nextKnot > knot && std::isfinite(*nextLevel))
            baseline.knots.push_back(
                Knot{static_cast<double>(window->first + nextKnot), *nextLevel});
    }
    const BaselineCurve curve = curveOf(baseline);
    // The beat around a fiducial point at index center, its baseline
    // removed; false when it holds an invalid sample.
    const auto cut = [&](std::int64_t center, BeatShape& shape) {
        shape.assign(static_cast<std::size_t>(before + after + 1), 0.0);
        bool valid = true;
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(shape.size()); ++i) {
            const std::int64_t at = center - before + i;
            const double value = window->millivolts[at];
            valid = valid && std::isfinite(value);
            shape[static_cast<std::size_t>(i)] =
                value - curve.at(static_cast<double>(window->first + at));
        }
        return valid;
    };
    BeatShape shape = std::move(meter.average.replacedShape);
    meter.average.replacedShape.clear();
    const bool valid = cut(*fiducial, shape) && std::isfinite(*level);

    const auto compareFirst = static_cast<std::size_t>(before - samplesIn(compareBeforeSeconds, f));
    const auto compareEnd = static_cast<std::size_t>(before + samplesIn(compareAfterSeconds, f));
    // The compared window's ST begins at the J point the latest beats were
    // measured at.
    const std::size_t levelFrom =
        meter.recentJPositions.empty()
            ? noStLevel
            : static_cast<std::size_t>(std::lround(
                  medianOf({meter.recentJPositions.begin(), meter.recentJPositions.end()})));
    const OutlierTest test =
        valid && buildsAverage(beat.code)
            ? testBeat(meter.average, shape, compareFirst, compareEnd, levelFrom)
            : OutlierTest{};
    if (!valid) {
        result.entry = AverageEntry::unreadable;
    } else if (!buildsAverage(beat.code)) {
        result.entry = AverageEntry::notNormal;
    } else if (test.outlier) {
        // Matched to an average it does not resemble, the beat's alignment
        // means little: an outlier after the first of a run is placed where
        // it matches that first one best, so that outliers of one new shape
        // are aligned with each other should they start an average.
        const std::vector<BeatShape>& run = meter.average.recentOutliers;
        const std::optional<std::int64_t> steepest =
            steepestNear(meter, *window, beat.sample - window->first);
        if (meter.average.rejectedInARow > 0 && !run.empty() && steepest) {
            const std::int64_t matched = matchedTo(meter, run.front(), *window, *steepest);
            BeatShape placed;
            if (matched != *fiducial && matched - before >= 0 &&
                matched + after + 1 <= window->count && cut(matched, placed)) {
                shape = std::move(placed);
                result.fiducialSample = window->first + matched;
            }
        }
        std::optional<AverageBeat> fresh =
            noteOutlier(meter.average, std::move(shape), compareFirst, compareEnd, levelFrom);
        result.entry = AverageEntry::outlier;
        if (fresh) {
            releaseBeforeOutliers(meter, measured);
            meter.average = std::move(*fresh);
            meter.state.reset();
            ++meter.restarts;
            meter.recentJPositions.clear();  // those of a shape given up
            result.entry = AverageEntry::restarted;
            // The next beats' baseline knots where the new shape has its PR
            // segment, not where the old one had it (which may lie in the new QRS).
            measureAverage(meter, result.heartRatePerMinute, 0, false);
        }
    } else {
        addBeat(meter.average, std::move(shape), test.difference);
        meter.state.reset();
        result.entry = AverageEntry::entered;
    }
    return success(result);
}

}  // namespace

Status addBeat(AdaptiveMeter& meter, record::SignalReader& reader, const AnnotatedBeat& beat,
               const std::optional<AnnotatedBeat>& next, std::vector<AdaptiveBeat>& measured) {
    Result<AdaptiveBeat> placed = placeBeat(meter, reader, beat, next, measured);
    if (!placed) return failure(placed.error);
    meter.placedFiducial = placed->fiducialSample;
    const bool entered =
        placed->entry == AverageEntry::entered || placed->entry == AverageEntry::restarted;
    if (placed->entry == AverageEntry::restarted) {
        // The beats waiting belong to the average that was given up: measure them on the new one.
        for (auto& waiting : meter.waiting) waiting.second = 0;
    }
    if (entered)
        for (auto& waiting : meter.waiting) ++waiting.second;
    meter.waiting.emplace_back(std::move(*placed), 0);
    release(meter, measured, false);
    return success();
}

std::unique_ptr<AverageState> AverageStatePool::take() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!spare_.empty()) {
            std::unique_ptr<AverageState> state = std::move(spare_.back());
            spare_.pop_back();
            return state;
        }
    }
    return std::make_unique<AverageState>();
}

void AverageStatePool::give(AverageState* state) {
    std::unique_ptr<AverageState> held(state);
    std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(held));
}

const std::shared_ptr<const AverageState>& averageState(AdaptiveMeter& meter) {
    if (!meter.state) {
        const BeatShape& median = meter.average.median;
        const std::size_t center = fiducialIndex(meter.samplesPerSecond);
        std::unique_ptr<AverageState> state = meter.statePool->take();
        state->median.assign(median.begin(), median.end());
        state->geometry = LeadGeometry{findQrsBounds(median, center, meter.samplesPerSecond),
                                       qrsSteepestSlope(median, center, meter.samplesPerSecond),
                                       averageNoise(meter)};
        std::shared_ptr<AverageStatePool> pool = meter.statePool;
        meter.state =
            std::shared_ptr<const AverageState>(state.release(), [pool](const AverageState* held) {
                pool->give(const_cast<AverageState*>(held));
            });
    }
    return meter.state;
}

void finishBeats(AdaptiveMeter& meter, std::vector<AdaptiveBeat>& measured) {
    release(meter, measured, true);
}

SampleSpan beatSpan(const MeterRates& rates, const AnnotatedBeat& recordBeat,
                    const std::optional<AnnotatedBeat>& recordNext) {
    const double f = rates.samplesPerSecond;
    const AnnotatedBeat beat = workingBeat(rates.blockSamples, recordBeat);
    const AnnotatedBeat next =
        recordNext ? workingBeat(rates.blockSamples, *recordNext) : AnnotatedBeat{};
    // Room for the beat's fiducial point, its shape and its baseline's knot,
    // and for the next beat's fiducial point and knot where it bounds the baseline.
    const std::int64_t margin =
        samplesIn(alignSeconds + slopeHalfWidthSeconds + knotHalfSeconds, f);
    SampleSpan span;
    span.first = beat.sample - samplesIn(searchBeforeSeconds + shapeBeforeSeconds, f) - margin;
    span.end = beat.sample + samplesIn(searchAfterSeconds + shapeAfterSeconds, f) + margin;
    if (bounds(beat, recordNext, next, f))
        span.end = std::max(span.end, next.sample + samplesIn(searchAfterSeconds, f) + margin);
    return span;
}

std::vector<SignalPiece> readPiece(record::SignalReader& reader, const std::vector<int>& signals,
                                   const std::vector<const record::PhysicalTable*>& toMillivolts,
                                   const SampleSpan& piece) {
    std::vector<SignalPiece> pieces(signals.size());
    const Result<record::DigitalWindow> all = reader.readDigital(signals, piece.first, piece.end);
    for (std::size_t k = 0; k < signals.size(); ++k) {
        SignalPiece& out = pieces[k];
        std::optional<Result<record::DigitalWindow>> alone;
        if (!all && signals.size() > 1)
            alone = reader.readDigital({signals[k]}, piece.first, piece.end);
        const Result<record::DigitalWindow>& read = alone ? *alone : all;
        if (!read) {
            out.status = common::failureOf(read);
            continue;
        }
        const std::vector<int>& samples = alone ? read->samples.front() : read->samples[k];
        out.stretch.first = piece.first;
        out.stretch.millivolts.resize(samples.size());
        toMillivolts[k]->convert(samples.data(), samples.size(), out.stretch.millivolts.data());
    }
    return pieces;
}

std::optional<SampleSpan> pieceFor(const SampleSpan& held, SampleSpan& span, std::int64_t length,
                                   double samplesPerSecond) {
    span.first = std::max<std::int64_t>(0, span.first);
    span.end = std::min(span.end, length);
    if (span.end <= span.first) return std::nullopt;
    if (span.first >= held.first && span.end <= held.end) return std::nullopt;
    return SampleSpan{span.first,
                      std::min(length,
                               std::max(span.end, span.first + samplesIn(readAheadSeconds,
                                                                         samplesPerSecond)))};
}

MeterRates ratesOf(const AdaptiveMeter& meter) {
    return MeterRates{meter.samplesPerSecond, meter.blockSamples, meter.settings.stOffsetSeconds};
}

std::size_t fiducialIndex(double samplesPerSecond) {
    return static_cast<std::size_t>(samplesIn(shapeBeforeSeconds, samplesPerSecond));
}

std::optional<QrsBounds> combinedBounds(const MeterRates& rates, const AverageState& own,
                                        const Neighbours& neighbours) {
    const double f = rates.samplesPerSecond;
    return combinedQrsBounds(own.median, fiducialIndex(f), neighbours, f, own.geometry);
}

void measureJointly(const MeterRates& rates, AdaptiveBeat& beat,
                    const std::optional<QrsBounds>& combined, std::deque<double>& recentJ,
                    std::int64_t placed) {
    if (beat.measuredOn && beat.fiducialSample) {
        const AverageState& state = *beat.measuredOn;
        const double f = rates.samplesPerSecond;
        const std::optional<ShapeMeasurement> measured =
            measureShape(state.median, combined ? combined : state.geometry.bounds, &recentJ,
                         offsetFor(rates.stOffsetSeconds, beat.heartRatePerMinute), placed, f);
        beat.measurement.reset();
        if (measured) {
            beat.measurement = measured->measurement;
            // Given where the beat's leads place it as long as J still holds
            // this signal's own fiducial point, a point of its QRS, within
            // reach, as the bounds must (boundsReach); else from that point.
            StMeasurement& m = *beat.measurement;
            const std::int64_t own = *beat.fiducialSample;
            if (m.jSample < own || m.jSample > own + samplesIn(latestJSeconds, f)) {
                const std::int64_t by = own - placed;
                for (std::int64_t* at : {&m.isoelectricFirst, &m.isoelectricEnd, &m.onsetSample,
                                         &m.jSample, &m.stSample})
                    *at += by;
            }
        }
        noteBaseline(beat);
    }
    beat.measuredOn.reset();
    beat = inRecordSamples(rates.blockSamples, std::move(beat));
}

}  // namespace stmeasure
