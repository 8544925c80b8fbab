// Notes first, then the record's annotations, rescaled as they come.
#include "record/recordAnnotations.h"

#include "record/annotationNotes.h"

#include <utility>

namespace record {

RecordAnnotationReader::RecordAnnotationReader(AnnotationReader file, double recordFrequency)
    : file_(std::move(file)), recordFrequency_(recordFrequency) {}

Result<bool> RecordAnnotationReader::readNotes() {
    notesRead_ = true;
    for (;;) {
        Result<std::optional<PlacedAnnotation>> next = file_.next();
        if (!next) return failure(next.error);
        if (!*next) return success(true);
        if (!isFileNote((*next)->annotation)) {
            firstAfterNotes_ = std::move(*next);
            return success(true);
        }
        const Result<std::optional<double>> given =
            timeResolutionOf((*next)->annotation, sourceName());
        if (!given) return failure(given.error);
        if (*given) timeResolution_ = *given;
    }
}

Result<std::optional<PlacedAnnotation>> RecordAnnotationReader::next() {
    if (!notesRead_) {
        if (const Result<bool> read = readNotes(); !read) return failure(read.error);
    }
    std::optional<PlacedAnnotation> annotation;
    if (firstAfterNotes_) {
        annotation = std::exchange(firstAfterNotes_, std::nullopt);
    } else {
        Result<std::optional<PlacedAnnotation>> next = file_.next();
        if (!next) return failure(next.error);
        annotation = std::move(*next);
    }
    if (!annotation || !timeResolution_ || *timeResolution_ == recordFrequency_)
        return success(std::move(annotation));
    const Result<std::int64_t> sample =
        rescaleAnnotationTime(annotation->annotation.sample, *timeResolution_, recordFrequency_);
    if (!sample) return failure(sourceName() + ": " + sample.error);
    annotation->annotation.sample = *sample;
    return success(std::move(annotation));
}

}  // namespace record
