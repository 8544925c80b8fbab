// The errors of one source (our log on one lead, or another annotator)
// against the cardiologist's QRS marks of a record.
#pragma once

#include "bench/beatLog.h"
#include "bench/qrsMarks.h"

#include <vector>

namespace bench {

struct SourceErrors {
    std::vector<double> jMs;      // the source's QRS end - the marked end
    std::vector<double> onsetMs;  // the source's QRS onset - the marked onset
    std::vector<double> stMv;     // our deviation - the deviation at the marked points
    int unmatched = 0;            // marked beats the source has nothing for within the bound
};

// Our log's rows of one lead against the marks: each marked QRS takes the
// row nearest its peak (markMatching.h); a J error where both the row and the
// mark have the point, likewise the onset. With lead (its samples in mV, from
// sample 0) also the ST error, where the mark has both points and the row a
// deviation.
SourceErrors logErrors(const std::vector<QrsMark>& marked, const std::vector<LogRow>& leadRows,
                       double frequency, const std::vector<double>* lead);

// Another annotator's marks against the cardiologist's: one list of marks for
// an annotator of one channel, one a channel for one that marked each
// channel apart (spanOverChannels).
SourceErrors markErrors(const std::vector<QrsMark>& marked,
                        const std::vector<std::vector<QrsMark>>& channels, double frequency);

// The errors of b added to a's.
void addErrors(SourceErrors& a, const SourceErrors& b);

}  // namespace bench
