// The annotations of a record read one at a time from its annotation file, as
// applyAnnotationNotes gives them for a whole list: the file's leading notes
// left out and, after a time resolution note, every time rescaled to the
// record's samples.
#pragma once

#include "common/result.h"
#include "record/annotationReader.h"

#include <optional>
#include <string>
#include <utility>

namespace record {

class RecordAnnotationReader {
public:
    RecordAnnotationReader(AnnotationReader file, double recordFrequency);

    const std::string& sourceName() const { return file_.sourceName(); }

    // The next annotation of the record, its sample in the record's samples;
    // none after the last.
    common::Result<std::optional<PlacedAnnotation>> next();

    // The same, held in the reader until the next call (AnnotationReader::advance).
    common::Result<const PlacedAnnotation*> advance() {
        // Past the notes of a file whose times need no rescaling (most files,
        // and most of each): the file's annotations as they come.
        if (!plain_) return advanceWithNotes();
        common::Result<PlacedAnnotation*> next = file_.advance();
        return common::Result<const PlacedAnnotation*>{
            next ? std::optional<const PlacedAnnotation*>(*next) : std::nullopt,
            std::move(next.error), next.kind};
    }

private:
    // advance for the notes, the first annotation after them and times rescaled.
    common::Result<const PlacedAnnotation*> advanceWithNotes();

    // Reads past the file's notes; keeps the first annotation after them.
    common::Status readNotes();

    AnnotationReader file_;
    double recordFrequency_;
    bool notesRead_ = false;
    std::optional<double> timeResolution_;
    std::optional<PlacedAnnotation> firstAfterNotes_;
    PlacedAnnotation handedOut_;  // firstAfterNotes_ once advance gives it
    bool plain_ = false;          // what is left is the file's annotations as they are
};

}  // namespace record
