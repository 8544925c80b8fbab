/*
 * Reads the annotation file once, to its end, keeping the marks of one signal and counting those
 * of all signals. Order and range are checked before the signal is compared, so a mark of another
 * signal can fail the read too. The first failure ends it, and the marks gathered until then are
 * not returned.
 */
#include "stscore/episodeMarks.h"

#include "record/stEpisodes.h"

#include <optional>
#include <string>

namespace stscore {

using common::failure;
using common::Result;
using common::success;

Result<StMarks> readStMarks(record::RecordAnnotationReader& file, int signal,
                            std::int64_t recordLength) {
    StMarks marks;
    std::optional<std::int64_t> previousMarkSample;
    for (;;) {
        const Result<const record::PlacedAnnotation*> next = file.advance();
        if (!next) return failure(next.error);
        // A result that holds a null pointer is the end of the file, not a failure.
        if (!*next) return success(std::move(marks));
        const record::Annotation& annotation = (*next)->annotation;
        const std::optional<int> markedSignal = record::stMarkSignal(annotation);
        if (!markedSignal) continue;
        const std::string place = file.sourceName() + ": byte " +
                                  std::to_string((*next)->byteOffset) + ": ST mark at sample " +
                                  std::to_string(annotation.sample);
        // Marks at the same sample pass; only a step back in time fails.
        if (previousMarkSample && annotation.sample < *previousMarkSample)
            return failure(place + " before the mark at sample " +
                           std::to_string(*previousMarkSample) + ": ST marks out of time order");
        if (annotation.sample > recordLength)
            return failure(place + " lies past the record's end (" + std::to_string(recordLength) +
                           " samples); is it the annotation file of another record?");
        previousMarkSample = annotation.sample;
        ++marks.allSignals;
        if (*markedSignal == signal) marks.ofSignal.push_back(annotation);
    }
}

}  // namespace stscore
