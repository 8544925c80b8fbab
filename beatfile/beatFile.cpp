// From the command line's record, annotator and times to the beat file's text.
#include "beatfile/beatFile.h"

#include "beatfile/beatList.h"
#include "beatfile/beatRecords.h"
#include "record/annotationFile.h"
#include "record/signalReader.h"
#include "record/timeString.h"

#include <algorithm>

namespace beatfile {

namespace {

using record::failure;
using record::Result;
using record::success;

constexpr int signal0 = 0;

struct Stretch {
    std::int64_t first = 0;
    std::int64_t end = 0;  // not included
};

// -f and -t as rdsamp takes them: an end past the record stops at its end, a
// start past it is an error.
Result<Stretch> resolveStretch(const Options& options, double frequency, std::int64_t length) {
    Stretch stretch{0, length};
    if (options.fromTime) {
        const Result<std::int64_t> first = record::parseTime(*options.fromTime, frequency, length);
        if (!first) return failure(first.error);
        if (*first > length)
            return failure("start " + *options.fromTime + " (sample " + std::to_string(*first) +
                           ") is past the end of the record (" + std::to_string(length) + " samples)");
        stretch.first = *first;
    }
    if (options.toTime) {
        const Result<std::int64_t> end = record::parseTime(*options.toTime, frequency, length);
        if (!end) return failure(end.error);
        stretch.end = std::min(*end, length);
    }
    return success(stretch);
}

// Signal 0 of the record in its physical units, invalid samples left empty.
Result<SignalExcerpt> readExcerpt(record::SignalReader& reader, std::int64_t first, std::int64_t end) {
    const Result<record::DigitalWindow> window = reader.readDigital({signal0}, first, end);
    if (!window) return failure(window.error);
    const record::SignalSpec& spec = reader.header().signals[signal0];
    SignalExcerpt excerpt;
    excerpt.firstSample = window->firstSample;
    excerpt.millivolts.reserve(window->samples.front().size());
    for (int sample : window->samples.front()) {
        excerpt.millivolts.push_back(record::isInvalidSample(spec, sample)
                                         ? std::nullopt
                                         : std::optional<double>(record::toPhysical(spec, sample)));
    }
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
    const Result<record::AnnotationFile> annotations =
        record::readAnnotationFile(options.recordName, options.annotator, searchFolders);
    if (!annotations) return failure(annotations.error);

    const double frequency = opened->header.samplingFrequency;
    const Result<Stretch> stretch = resolveStretch(options, frequency, reader->length());
    if (!stretch) return failure(stretch.error);

    const BeatListRequest request{frequency, reader->length(), stretch->first, stretch->end,
                                  annotations->path};
    const Result<std::vector<BeatRecord>> beats = makeBeatList(
        annotations->annotations, request,
        [&reader](std::int64_t first, std::int64_t end) { return readExcerpt(*reader, first, end); });
    if (!beats) return failure(beats.error);
    return success(formatBeatRecords(*beats));
}

}  // namespace beatfile
