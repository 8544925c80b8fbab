// The QRS complexes that a waveform annotator marked (a cardiologist, or the
// database's delineator): for each, its onset, its peak and its end (the J
// point), in the record's samples.
#pragma once

#include "record/annotation.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bench {

struct QrsMark {
    std::optional<std::int64_t> onset;  // none where the annotator saw no onset
    std::int64_t peak = 0;              // the beat label's sample
    std::optional<std::int64_t> end;    // none where no end follows the peak
};

// The QRS marks on one channel (chan) of a waveform annotation file, in file
// order. A mark is a beat label, with the `(` of num 1 right before it as its
// onset and the `)` of num 1 right after it as its end. The peak's own num is
// not read: the cardiologists' files give a QRS peak nums from 0 to 14, while
// the brackets around it always have 1. Brackets that frame no beat label
// (a stray onset, an end with no peak before it) are passed over.
std::vector<QrsMark> qrsMarks(const std::vector<record::Annotation>& annotations, int chan);

}  // namespace bench
