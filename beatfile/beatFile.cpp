// From the command line's record, annotator and times to the beat file's text.
#include "beatfile/beatFile.h"

#include "beatfile/beatList.h"
#include "beatfile/beatRecords.h"
#include "record/annotationFile.h"
#include "record/emptyStretch.h"
#include "record/recordAnnotations.h"
#include "record/sampleSpan.h"
#include "record/signalReader.h"


namespace beatfile {

namespace {

using record::failure;
using record::Result;
using record::success;

constexpr int signal0 = 0;

// Signal 0 of the record in its physical units, invalid samples as NaN.
// The beats come in the order of the record, so these windows run through
// the signal file from its start to its end: the file's buffer turns them
// into one sequential pass.
Result<SignalExcerpt> readExcerpt(record::SignalReader& reader, std::int64_t first, std::int64_t end) {
    const Result<record::DigitalWindow> window = reader.readDigital({signal0}, first, end);
    if (!window) return failure(window.error);
    const record::SignalSpec& signalSpec = reader.header().signals[signal0];
    SignalExcerpt excerpt;
    excerpt.firstSample = window->firstSample;
    excerpt.millivolts.reserve(window->samples.front().size());
    // toPhysical gives NaN for an invalid sample, which the excerpt reads as one.
    for (int sample : window->samples.front()) excerpt.millivolts.emplace_back(record::toPhysical(signalSpec, sample));
    return success(std::move(excerpt));
}

// Whether a beat annotation in [first, end) has an isoline window that
// reaches into the record: a beat that only a fault of the signal or of the
// annotation file leaves out.
bool measurableBeatInStretch(const record::Annotation& annotation, std::int64_t first,
                             std::int64_t end, double samplesPerSecond) {
    return record::isBeat(annotation.code) && annotation.sample >= first && annotation.sample < end &&
           isolineWindow(annotation.sample, samplesPerSecond).last >= 0;
}

}  // namespace

Result<std::string> makeBeatFile(const Options& options, const std::vector<std::string>& searchFolders) {
    Result<BeatFileOutput> output = makeBeatFileWithWarnings(options, searchFolders);
    if (!output) return failure(output.error);
    return success(std::move(output->text));
}

Result<BeatFileOutput> makeBeatFileWithWarnings(const Options& options,
                                                const std::vector<std::string>& searchFolders) {
    BeatFileOutput output;
    Result<std::vector<std::string>> warnings = listBeatRecords(
        options, searchFolders,
        [&output](const BeatRecord& beat) { appendBeatRecord(output.text, beat); });
    if (!warnings) return failure(warnings.error);
    output.warnings = std::move(*warnings);
    return success(std::move(output));
}

Result<std::vector<std::string>> listBeatRecords(const Options& options,
                                                 const std::vector<std::string>& searchFolders,
                                                 const BeatRecordSink& take) {
    const Result<record::OpenedRecord> opened = record::openRecord(options.recordName, searchFolders);
    if (!opened) return failure(opened.error);
    if (opened->header.signals.empty())
        return failure(opened->headerPath + ": record " + opened->header.recordName + " has no signals");
    Result<record::SignalReader> reader = record::SignalReader::open(*opened);
    if (!reader) return failure(reader.error);
    Result<record::AnnotationReader> annotations =
        record::openAnnotationFile(options.recordName, options.annotator, searchFolders);
    if (!annotations) return failure(annotations.error);

    const double frequency = opened->header.samplingFrequency;
    // Times of a high-resolution annotator are rescaled to the record's samples.
    record::RecordAnnotationReader recordAnnotations(std::move(*annotations), frequency);
    const Result<record::SampleSpan> stretch =
        record::resolveSpan({options.fromTime, options.toTime, std::nullopt}, frequency,
                            reader->length());
    if (!stretch) return failure(stretch.error);
    if (options.fromTime && options.toTime && stretch->end <= stretch->first)
        return failure(record::emptyStretchMessage(*options.fromTime, *options.toTime));

    const BeatListRequest request{frequency, reader->length(), stretch->first, stretch->end,
                                  recordAnnotations.sourceName()};
    std::size_t asked = 0;  // the measurable beats of the stretch, counted as they stream past
    const auto nextAnnotation = [&] {
        Result<std::optional<record::PlacedAnnotation>> next = recordAnnotations.next();
        if (next && *next &&
            measurableBeatInStretch((*next)->annotation, stretch->first, stretch->end, frequency))
            ++asked;
        return next;
    };
    const Result<std::size_t> listed = listBeats(
        nextAnnotation, request,
        [&reader](std::int64_t first, std::int64_t end) { return readExcerpt(*reader, first, end); },
        take);
    if (!listed) return failure(listed.error);

    std::vector<std::string> warnings;
    const std::size_t leftOut = asked - *listed;  // every listed beat is measurable
    if (static_cast<double>(leftOut) > leftOutShareWorthAWarning * static_cast<double>(asked))
        warnings.push_back(
            std::to_string(leftOut) + " of " + std::to_string(asked) +
            " beats are left out: signal 0 has no valid sample before them; is " +
            recordAnnotations.sourceName() + " the annotation file of another record, or is the signal missing there?");
    return success(std::move(warnings));
}

}  // namespace beatfile
