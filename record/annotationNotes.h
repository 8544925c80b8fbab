// The notes that an annotation file may open with: NOTE annotations at
// sample 0 whose text starts with "## ". They describe the file, not the
// record, and are no annotations of the record. One of them,
// "## time resolution: N", says that the file's times count N ticks per
// second rather than the record's samples; those times are rescaled to the
// record's frequency.
//
// Kept apart from the reader of the file's words so that it works on a whole
// list as well as on annotations read one at a time.
#pragma once

#include "common/result.h"
#include "record/annotation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace record {

// Whether an annotation is one of the file's notes (when it comes before
// every annotation of the record).
bool isFileNote(const Annotation& annotation);

// The ticks per second that a file note gives, absent for another note;
// fails on a time resolution note whose number is not a positive frequency.
common::Result<std::optional<double>> timeResolutionOf(const Annotation& note,
                                                       const std::string& sourceName);

// A time of the file, at timeResolution ticks per second, as a sample number
// of a record at recordFrequency: rounded to the nearest sample, halves up.
// Fails when the result is beyond the sample numbers the library handles.
common::Result<std::int64_t> rescaleAnnotationTime(std::int64_t time, double timeResolution,
                                                   double recordFrequency);

// The annotations of the record: the file's leading notes left out and, after
// a time resolution note, every time rescaled to recordFrequency.
common::Result<std::vector<Annotation>> applyAnnotationNotes(std::vector<Annotation> annotations,
                                                             double recordFrequency,
                                                             const std::string& sourceName);

}  // namespace record
