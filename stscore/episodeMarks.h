// The ST marks of one signal, read from an annotation file as a stream: a
// reference file may hold a day of beat annotations around a few dozen
// episode marks, and only the marks are kept.
#pragma once

#include "common/result.h"
#include "record/annotation.h"
#include "record/recordAnnotations.h"

#include <cstdint>
#include <vector>

namespace stscore {

struct StMarks {
    std::vector<record::Annotation> ofSignal;  // the marks of the signal asked for, in file order
    std::int64_t allSignals = 0;               // the file's ST marks of any signal
};

// The marks of signal. Every ST mark of the file, whatever its signal, must
// follow the one before it in time and lie within the record, at
// recordLength at the latest (where an episode that runs to the last sample
// ends); a mark that does not fails the read with its byte offset and
// sample, as a beat out of order or past the end fails a beat reader: such
// a file was made for another record, or is damaged.
common::Result<StMarks> readStMarks(record::RecordAnnotationReader& file, int signal,
                                    std::int64_t recordLength);

}  // namespace stscore
