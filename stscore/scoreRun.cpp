#include "stscore/scoreRun.h"

#include "record/annotationFile.h"
#include "record/recordAnnotations.h"
#include "record/sampleSpan.h"
#include "record/signalReader.h"
#include "record/stEpisodes.h"
#include "stscore/episodeMarks.h"
#include "stscore/episodeScore.h"
#include "stscore/scoreReport.h"

#include <utility>

namespace stscore {

namespace {

using common::failure;
using common::Result;
using common::success;

// The episode marks name a signal by one digit.
constexpr int highestMarkedSignal = 9;

// The header's sample count, or when it gives none what the signal files hold:
// an episode with no end mark runs to here.
Result<std::int64_t> recordLength(const record::OpenedRecord& opened) {
    if (opened.header.sampleCount > 0) return success(opened.header.sampleCount);
    const Result<record::SignalReader> reader = record::SignalReader::open(opened);
    if (!reader) return failure(reader.error);
    return success(reader->length());
}

}  // namespace

Result<ScoreOutcome> scoreRecord(const Options& options,
                                 const std::vector<std::string>& searchFolders) {
    const Result<record::OpenedRecord> opened =
        record::openRecord(options.recordName, searchFolders);
    if (!opened) return failure(opened.error);
    const Result<int> signal = record::findSignal(*opened, options.signal);
    if (!signal) return failure(signal.error);
    if (*signal > highestMarkedSignal)
        return failure("signal " + std::to_string(*signal) +
                       ": ST episode marks name signals 0 to 9 only");
    const Result<std::int64_t> length = recordLength(*opened);
    if (!length) return failure(length.error);
    const double frequency = opened->header.samplingFrequency;
    const Result<record::SampleSpan> stretch =
        record::resolveSpan({options.startTime, options.endTime, std::nullopt}, frequency, *length);
    if (!stretch) return common::failureOf(stretch);
    // An empty stretch would score 0/0 everywhere: what was typed cannot be
    // what was meant.
    if (options.endTime && stretch->end <= stretch->first)
        return failure("end " + *options.endTime + " (sample " + std::to_string(stretch->end) +
                           ") is not after the start " + options.startTime + " (sample " +
                           std::to_string(stretch->first) + ")",
                       common::FailureKind::usage);

    // Times of a file with a time resolution note are rescaled to the record's samples.
    struct ScoredFile {
        std::string path;
        std::vector<ScoredEpisode> episodes;
        bool anyStMark = false;
    };
    const auto scored = [&](const std::string& annotator) -> Result<ScoredFile> {
        Result<record::AnnotationReader> opened =
            record::openAnnotationFile(options.recordName, annotator, searchFolders);
        if (!opened) return failure(opened.error);
        record::RecordAnnotationReader file(std::move(*opened), frequency);
        const Result<StMarks> marks = readStMarks(file, *signal, *length);
        if (!marks) return failure(marks.error);
        return success(
            ScoredFile{file.sourceName(),
                       clipToStretch(record::stEpisodesOfSignal(marks->ofSignal, *signal, *length),
                                     stretch->first, stretch->end),
                       marks->allSignals > 0});
    };
    const Result<ScoredFile> reference = scored(options.referenceAnnotator);
    if (!reference) return failure(reference.error);
    const Result<ScoredFile> test = scored(options.testAnnotator);
    if (!test) return failure(test.error);
    const ScoreFigures figures = scoreEpisodes(reference->episodes, test->episodes);

    ScoreOutcome outcome;
    // Scored all the same: a file with no episodes is a fair input (an
    // analyser that found none), but one with no ST mark of any signal is
    // most often a beat file named by mistake.
    for (const ScoredFile* file : {&*reference, &*test})
        if (!file->anyStMark)
            outcome.warnings.push_back("warning: " + file->path +
                                       " holds no ST episode marks at all; is it a beat file?");
    ReportContext context;
    context.recordName = opened->header.recordName;
    context.signal = *signal;
    context.signalDescription =
        opened->header.signals[static_cast<std::size_t>(*signal)].description;
    context.samplingFrequency = frequency;
    context.startSample = stretch->first;
    if (options.endTime) context.endSample = stretch->end;
    context.referencePath = reference->path;
    context.testPath = test->path;
    outcome.report = formatReport(context, figures);
    return success(std::move(outcome));
}

}  // namespace stscore
