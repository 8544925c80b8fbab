// Notes first, then the record's annotations, rescaled as they come.
#include "record/recordAnnotations.h"

#include "record/annotationNotes.h"

#include <utility>

namespace record {

using common::failure;
using common::Result;
using common::Status;
using common::success;


RecordAnnotationReader::RecordAnnotationReader(AnnotationReader file, double recordFrequency)
    : file_(std::move(file)), recordFrequency_(recordFrequency) {}

Status RecordAnnotationReader::readNotes() {
    notesRead_ = true;
    for (;;) {
        Result<std::optional<PlacedAnnotation>> next = file_.next();
        if (!next) return failure(next.error);
        if (!*next) return success();
        if (!isFileNote((*next)->annotation)) {
            firstAfterNotes_ = std::move(*next);
            return success();
        }
        const Result<std::optional<double>> given =
            timeResolutionOf((*next)->annotation, sourceName());
        if (!given) return failure(given.error);
        if (*given) timeResolution_ = *given;
    }
}

Result<const PlacedAnnotation*> RecordAnnotationReader::advanceWithNotes() {
    if (!notesRead_) {
        if (const Status read = readNotes(); !read) return failure(read.error);
    }
    PlacedAnnotation* annotation = nullptr;
    if (firstAfterNotes_) {
        handedOut_ = std::move(*firstAfterNotes_);
        firstAfterNotes_.reset();
        annotation = &handedOut_;
        plain_ = !timeResolution_ || *timeResolution_ == recordFrequency_;
    } else {
        const Result<PlacedAnnotation*> next = file_.advance();
        if (!next) return failure(next.error);
        annotation = *next;
    }
    if (!annotation || !timeResolution_ || *timeResolution_ == recordFrequency_)
        return success<const PlacedAnnotation*>(annotation);
    const Result<std::int64_t> sample =
        rescaleAnnotationTime(annotation->annotation.sample, *timeResolution_, recordFrequency_);
    if (!sample) return failure(sourceName() + ": " + sample.error);
    annotation->annotation.sample = *sample;
    return success<const PlacedAnnotation*>(annotation);
}

Result<std::optional<PlacedAnnotation>> RecordAnnotationReader::next() {
    const Result<const PlacedAnnotation*> next = advance();
    if (!next) return failure(next.error);
    if (!*next) return success(std::optional<PlacedAnnotation>());
    return success(std::optional<PlacedAnnotation>(**next));
}

}  // namespace record
