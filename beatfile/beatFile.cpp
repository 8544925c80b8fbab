// From the command line's record, annotator and times to the beat file's text.
#include "beatfile/beatFile.h"

#include "beatfile/beatList.h"
#include "beatfile/beatRecords.h"
#include "record/annotationFile.h"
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
// into one sequential pass, and digital keeps its room from beat to beat.
Result<SignalExcerpt> readExcerpt(record::SignalReader& reader, std::vector<int>& digital, std::int64_t first,
                                  std::int64_t end) {
    if (const Result<bool> read = reader.readSignal(signal0, first, end, digital); !read)
        return failure(read.error);
    const record::SignalSpec& signalSpec = reader.header().signals[signal0];
    SignalExcerpt excerpt;
    excerpt.firstSample = first;
    excerpt.millivolts.reserve(digital.size());
    // toPhysical gives NaN for an invalid sample, which the excerpt reads as one.
    for (int sample : digital) excerpt.millivolts.emplace_back(record::toPhysical(signalSpec, sample));
    return success(std::move(excerpt));
}

}  // namespace

Result<std::string> makeBeatFile(const Options& options, const std::vector<std::string>& searchFolders) {
    const Result<record::OpenedRecord> opened = record::openRecord(options.recordName, searchFolders);
    if (!opened) return failure(opened.error);
    if (opened->header.signals.empty())
        return failure(opened->headerPath + ": record " + opened->header.recordName + " has no signals");
    Result<record::SignalReader> reader = record::SignalReader::open(*opened);
    if (!reader) return failure(reader.error);
    Result<record::AnnotationFile> annotations =
        record::readAnnotationFile(options.recordName, options.annotator, searchFolders);
    if (!annotations) return failure(annotations.error);

    const double frequency = opened->header.samplingFrequency;
    const Result<record::SampleSpan> stretch =
        record::resolveSpan({options.fromTime, options.toTime, std::nullopt}, frequency,
                            reader->length());
    if (!stretch) return failure(stretch.error);

    const BeatListRequest request{frequency, reader->length(), stretch->first, stretch->end,
                                  annotations->path};
    std::vector<int> digital;
    const Result<std::vector<BeatRecord>> beats =
        makeBeatList(annotations->annotations, request, [&reader, &digital](std::int64_t first, std::int64_t end) {
            return readExcerpt(*reader, digital, first, end);
        });
    if (!beats) return failure(beats.error);
    // The annotation list is done with: its memory goes before the text is made.
    std::vector<record::Annotation>().swap(annotations->annotations);
    return success(formatBeatRecords(*beats));
}

}  // namespace beatfile
