// From a record, its annotator and a stretch to the beat file's text.
#include "beatfile/beatFileMaker.h"

#include "beatfile/beatList.h"
#include "beatfile/beatRecords.h"
#include "beatfile/measuredBeatWalk.h"
#include "beatfile/sequentialMeter.h"
#include "beatformat/beatSlots.h"
#include "record/annotationFile.h"
#include "record/emptyStretch.h"
#include "numbers/decimalText.h"
#include "record/physicalTable.h"
#include "record/recordAnnotations.h"
#include "record/sampleSpan.h"
#include "record/signalReader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>


namespace beatfile {

namespace {

using common::failure;
using common::failureOf;
using common::Result;
using common::Status;
using common::success;

constexpr int signal0 = 0;

// The beat file has a line for each beat annotation at most, each at least
// two bytes of the annotation file, and most lines are shorter than this:
// the text is reserved once instead of doubling (room reserved and never
// written takes no memory), within a bound for an annotation file of any size.
constexpr std::int64_t usualLineBytes = 48;
constexpr std::int64_t largestReservedText = std::int64_t{64} << 20;

std::int64_t likelyBeatFileBytes(std::int64_t annotationBytes) {
    return std::min(annotationBytes / 2 * usualLineBytes, largestReservedText);
}

// Signal 0 of the record in its physical units, invalid samples as NaN.
// The beats come in the order of the record, so these windows run through
// the signal file from its start to its end: the file's buffer turns them
// into one sequential pass, and the same buffers serve every window.
struct Signal0 {
    record::SignalReader& reader;
    record::PhysicalTable toMillivolts;
    std::vector<int> samples;  // the window's, in ADC units

    Status read(std::int64_t first, std::int64_t end, SignalExcerpt& excerpt) {
        if (const Status read = reader.readSignal(signal0, first, end, samples); !read) return read;
        excerpt.firstSample = first;
        const std::size_t count = samples.size();
        // An invalid sample converts to NaN, which the excerpt reads as one.
        // Converted straight into the excerpt: one pass over the window.
        excerpt.millivolts.resize(count);
        std::optional<double>* out = excerpt.millivolts.data();
        const int* in = samples.data();
        for (std::size_t i = 0; i < count; ++i) out[i] = toMillivolts(in[i]);
        return success();
    }
};

// Whether a beat annotation in [first, end) has an isoline window that
// reaches into the record: a beat that only a fault of the signal or of the
// annotation file leaves out. windowOfSample0 is isolineWindow(0), which
// moves with the beat.
bool measurableBeatInStretch(const record::Annotation& annotation, std::int64_t first,
                             std::int64_t end, const SampleRange& windowOfSample0) {
    return record::isBeat(annotation.code) && annotation.sample >= first &&
           annotation.sample < end && annotation.sample + windowOfSample0.last >= 0;
}

// Whether the warnings say that the beats were put on stana's clock: a beat
// file's reader is told; stlog, which measures them where they are, is not.
enum class RescaleNote { said, unsaid };

// The beats handed to take (as a BeatSink); sized hears the annotation
// file's size first (for a text made of them to take its room at once). The
// warnings. Templates, so that a sink is called directly for each beat.
template <typename Sized, typename Take>
Result<std::vector<std::string>> listBeatsWith(const BeatSource& source,
                                               const std::vector<std::string>& searchFolders,
                                               RescaleNote note, Sized&& sized, Take&& take);

}  // namespace

Result<BeatFileOutput> makeBeatFileWithWarnings(const BeatSource& source,
                                                const std::vector<std::string>& searchFolders) {
    // Each beat's line goes straight into the text: no list of beats.
    BeatFileOutput output;
    Result<std::vector<std::string>> warnings = listBeatsWith(
        source, searchFolders, RescaleNote::said,
        [&output](std::int64_t annotationBytes) {
            output.text.reserve(static_cast<std::size_t>(likelyBeatFileBytes(annotationBytes)));
        },
        [&output](const BeatRecord& beat) { appendBeatRecord(output.text, beat); });
    if (!warnings) return failureOf(warnings);
    output.warnings = std::move(*warnings);
    return success(std::move(output));
}

Result<std::vector<std::string>> writeBeatFile(
    const BeatSource& source, const std::vector<std::string>& searchFolders,
    const std::function<void(std::int64_t bytes)>& expect,
    const std::function<void(std::string_view piece)>& write) {
    // Lines are written straight into one buffer, handed on once it holds a
    // piece's worth: no line is copied, and the same room serves every piece.
    const std::unique_ptr<char[]> buffer(new char[beatFilePieceBytes + beatLineRoom]);
    char* const start = buffer.get();
    char* end = start;
    const std::unique_ptr<numbers::MillivoltTexts> texts(new numbers::MillivoltTexts());
    Result<std::vector<std::string>> warnings = listBeatsWith(
        source, searchFolders, RescaleNote::said,
        [&expect](std::int64_t annotationBytes) { expect(likelyBeatFileBytes(annotationBytes)); },
        [&](const BeatRecord& beat) {
            end = writeBeatRecord(end, beat, *texts);
            if (static_cast<std::size_t>(end - start) < beatFilePieceBytes) return;
            write(std::string_view(start, static_cast<std::size_t>(end - start)));
            end = start;
        });
    if (!warnings) return warnings;
    if (end != start) write(std::string_view(start, static_cast<std::size_t>(end - start)));
    return warnings;
}

Result<std::vector<std::string>> listBeatRecords(const BeatSource& source,
                                                 const std::vector<std::string>& searchFolders,
                                                 const BeatSink& take) {
    return listBeatsWith(
        source, searchFolders, RescaleNote::unsaid, [](std::int64_t) {}, take);
}

namespace {

template <typename Sized, typename Take>
Result<std::vector<std::string>> listBeatsWith(const BeatSource& source,
                                               const std::vector<std::string>& searchFolders,
                                               RescaleNote note, Sized&& sized, Take&& take) {
    const Result<record::OpenedRecord> opened =
        record::openRecord(source.recordName, searchFolders);
    if (!opened) return failure(opened.error);
    if (const Status signals = record::requireSignals(*opened); !signals) return failureOf(signals);
    Result<record::SignalReader> reader = record::SignalReader::open(*opened);
    if (!reader) return failure(reader.error);
    Result<record::AnnotationReader> annotations =
        record::openAnnotationFile(source.recordName, source.annotator, searchFolders);
    if (!annotations) return failure(annotations.error);

    sized(annotations->byteSize());
    const double frequency = opened->header.samplingFrequency;
    // Times of a high-resolution annotator are rescaled to the record's samples.
    record::RecordAnnotationReader recordAnnotations(std::move(*annotations), frequency);
    const Result<record::SampleSpan> stretch =
        record::resolveSpan({source.fromTime, source.toTime, std::nullopt}, frequency,
                            reader->length());
    if (!stretch) return common::failureOf(stretch);
    if (source.fromTime && source.toTime && stretch->end <= stretch->first)
        return record::emptyStretchFailure(*source.fromTime, *source.toTime);

    const BeatListRequest request{frequency, reader->length(), stretch->first, stretch->end,
                                  recordAnnotations.sourceName()};
    std::size_t asked = 0;  // the measurable beats of the stretch, counted as they stream past
    const SampleRange windowOfSample0 = isolineWindow(0, frequency);
    const auto nextAnnotation = [&]() -> Result<const record::PlacedAnnotation*> {
        Result<const record::PlacedAnnotation*> next = recordAnnotations.advance();
        if (next && *next &&
            measurableBeatInStretch((**next).annotation, stretch->first, stretch->end,
                                    windowOfSample0))
            ++asked;
        return next;
    };
    std::size_t listed = 0;
    // The beats' places on the beat clock, which a record at 360 Hz keeps
    // as they are; at another rate, each rounded to the nearest tick, and the
    // interval since the previous beat the difference of their ticks.
    const bool rescaled = frequency != beatformat::beatClockPerSecond;
    const auto tick = [frequency](std::int64_t sample) {
        return std::llround(static_cast<double>(sample) * beatformat::beatClockPerSecond /
                            frequency);
    };
    const auto listedBeat = [&](const BeatRecord& beat) {
        ++listed;
        if (!rescaled) return take(beat);
        BeatRecord onClock = beat;
        onClock.sample = tick(beat.sample);
        if (beat.rrSamples != 0)
            onClock.rrSamples = onClock.sample - tick(beat.sample - beat.rrSamples);
        take(onClock);
    };
    // The common record goes the short way, straight from signal 0's file;
    // both ways give the same beats.
    std::optional<SequentialBeatMeter> sequential = openSequentialBeatMeter(*reader, frequency);
    Signal0 signal{*reader, record::PhysicalTable(reader->header().signals[signal0]), {}};
    const Status done =
        sequential ? walkMeasuredBeats(
                         nextAnnotation, request,
                         [&sequential](std::int64_t beatSample) {
                             return sequential->measure(beatSample);
                         },
                         listedBeat)
                   : forEachBeat(
                         nextAnnotation, request,
                         [&signal](std::int64_t first, std::int64_t end, SignalExcerpt& excerpt) {
                             return signal.read(first, end, excerpt);
                         },
                         listedBeat);
    if (!done) return failure(done.error);

    std::vector<std::string> warnings;
    if (rescaled && note == RescaleNote::said)
        warnings.push_back("record " + opened->header.recordName + " is sampled at " +
                           numbers::formatShortest(frequency) +
                           " Hz: the beats' samples are written at 360 a second, stana's clock "
                           "(rounded to the nearest)");
    const std::size_t leftOut = asked - listed;  // every listed beat is measurable
    if (static_cast<double>(leftOut) > leftOutShareWorthAWarning * static_cast<double>(asked))
        warnings.push_back(
            std::to_string(leftOut) + " of " + std::to_string(asked) +
            " beats are left out: signal 0 has no valid sample before them; is " +
            recordAnnotations.sourceName() +
            " the annotation file of another record, or is the signal missing there?");
    return success(std::move(warnings));
}

}  // namespace

}  // namespace beatfile
