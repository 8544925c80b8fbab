// The annotations of a record read one at a time from its annotation file, as
// applyAnnotationNotes gives them for a whole list: the file's leading notes
// left out and, after a time resolution note, every time rescaled to the
// record's samples.
#pragma once

#include "record/annotationReader.h"
#include "record/result.h"

#include <optional>
#include <string>

namespace record {

class RecordAnnotationReader {
public:
    RecordAnnotationReader(AnnotationReader file, double recordFrequency);

    const std::string& sourceName() const { return file_.sourceName(); }

    // The next annotation of the record, its sample in the record's samples;
    // none after the last.
    Result<std::optional<PlacedAnnotation>> next();

    // The same, held in the reader until the next call (AnnotationReader::advance).
    Result<const PlacedAnnotation*> advance();

private:
    // Reads past the file's notes; keeps the first annotation after them.
    Result<bool> readNotes();

    AnnotationReader file_;
    double recordFrequency_;
    bool notesRead_ = false;
    std::optional<double> timeResolution_;
    std::optional<PlacedAnnotation> firstAfterNotes_;
    PlacedAnnotation handedOut_;  // firstAfterNotes_ once advance gives it
};

}  // namespace record
