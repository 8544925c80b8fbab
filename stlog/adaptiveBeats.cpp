#include "stlog/adaptiveBeats.h"

#include "beatformat/beatReading.h"
#include "beatformat/beatSlots.h"
#include "files/byteFile.h"
#include "numbers/plainDecimal.h"
#include "record/annotationFile.h"
#include "record/header.h"
#include "record/recordAnnotations.h"

#include <cmath>
#include <fstream>
#include <locale>

namespace stlog {

namespace {

using common::failure;
using common::Result;
using common::Status;
using common::success;

// No record holds more samples than this (see record/header.h), and beats
// within it leave the method room for every window it reads around them:
// one further off is no beat of any record, and its arithmetic would overflow.
constexpr std::int64_t maxBeatSample = record::maxSignalBytes;

common::Failure beyondAnyRecord(const std::string& source, std::int64_t number,
                                const std::string& sample) {
    return failure(source + ": beat " + std::to_string(number) + " (sample " + sample +
                   ") lies beyond the samples of any record (at most " +
                   std::to_string(maxBeatSample) + " either side of the start)");
}

// A beat file's beat is whole once its code is read, or the next beat or the
// end is: the code comes after the sample, and a line may lack it.
Status readBeatFileBeats(const BeatList& list,
                         const std::function<Status(const NumberedBeat&)>& visit) {
    const std::string& path = *list.beatFile;
    if (const Status regular = files::checkRegularFile(path); !regular)
        return failure("the beat file " + regular.error);
    std::ifstream file(path);
    if (!file) return failure("cannot open the beat file " + path);
    file.imbue(std::locale::classic());
    // The beat file's places are on stana's clock: the record's samples are at its own rate.
    const double toRecord = list.samplesPerSecond / beatformat::beatClockPerSecond;
    beatformat::BeatReading reading;
    std::int64_t number = 0;
    std::optional<beatformat::BeatStep> pending;
    // A beat beyond any record ends the visits, but not the reading: an entry
    // that is no number, even one after it, is what the list is refused for.
    // Success until such a beat is met.
    Status beyond;
    const auto take = [&]() -> Status {
        const beatformat::BeatStep beat = *pending;
        pending.reset();
        ++number;
        const double atRecord = static_cast<double>(beat.sample) * toRecord;
        if (!(std::fabs(atRecord) <= static_cast<double>(maxBeatSample))) {
            beyond = beyondAnyRecord(path, number, numbers::exactDecimal(beat.sample));
            return success();
        }
        const std::int64_t sample = std::llround(atRecord);
        if (!list.stretch.holds(static_cast<double>(sample))) return success();
        return visit(NumberedBeat{number, stmeasure::AnnotatedBeat{sample, beat.code}});
    };
    for (;;) {
        const beatformat::BeatStep step = beatformat::readBeatStep(file, reading);
        if (step.kind == beatformat::StepKind::unreadable) return failure("cannot read " + path);
        if (step.kind == beatformat::StepKind::notANumber)
            return failure(path + ": entry " + std::to_string(step.position) + " is not a number");
        if (step.kind == beatformat::StepKind::code && pending) pending->code = step.code;
        if (step.kind != beatformat::StepKind::beat && step.kind != beatformat::StepKind::end)
            continue;
        if (pending && beyond)
            if (const Status visited = take(); !visited) return visited;
        if (step.kind == beatformat::StepKind::end) return beyond;
        pending = step;
        pending->code = 0;
    }
}

// One annotation at a time, times rescaled to the record's samples as needed.
Status readAnnotationBeats(const BeatList& list,
                           const std::function<Status(const NumberedBeat&)>& visit) {
    Result<record::AnnotationReader> file =
        record::openAnnotationFile(list.recordName, list.annotator, list.searchFolders);
    if (!file) return failure(file.error);
    record::RecordAnnotationReader annotations(std::move(*file), list.samplesPerSecond);
    std::int64_t number = 0;
    for (;;) {
        const Result<std::optional<record::PlacedAnnotation>> next = annotations.next();
        if (!next) return failure(next.error);
        if (!*next) return success();
        const record::Annotation& annotation = (*next)->annotation;
        if (!record::isBeat(annotation.code)) continue;
        ++number;
        if (annotation.sample > maxBeatSample || annotation.sample < -maxBeatSample)
            return beyondAnyRecord(beatListName(list), number, std::to_string(annotation.sample));
        if (!list.stretch.holds(static_cast<double>(annotation.sample))) continue;
        if (const Status visited = visit(
                NumberedBeat{number, stmeasure::AnnotatedBeat{annotation.sample, annotation.code}});
            !visited)
            return visited;
    }
}

}  // namespace

std::string beatListName(const BeatList& list) {
    return list.beatFile ? *list.beatFile : list.recordName + "." + list.annotator;
}

Status readAdaptiveBeats(const BeatList& list,
                         const std::function<Status(const NumberedBeat&)>& visit) {
    return list.beatFile ? readBeatFileBeats(list, visit) : readAnnotationBeats(list, visit);
}

Status inTimeOrder(const BeatList& list, const std::optional<NumberedBeat>& earlier,
                   const NumberedBeat& later) {
    if (!earlier || later.beat.sample >= earlier->beat.sample) return success();
    return failure(beatListName(list) + ": beat " + std::to_string(later.number) + " (sample " +
                   std::to_string(later.beat.sample) + ") lies before beat " +
                   std::to_string(earlier->number) + " (sample " +
                   std::to_string(earlier->beat.sample) +
                   "): --method adaptive needs the beats in time order");
}

Result<std::size_t> checkAdaptiveBeats(const BeatList& list) {
    std::size_t count = 0;
    std::optional<NumberedBeat> earlier;
    // The first beat out of order; the pass goes on, as a list that cannot
    // be read is refused for that first.
    Status ordered;
    const Status read = readAdaptiveBeats(list, [&](const NumberedBeat& later) {
        ++count;
        if (ordered) ordered = inTimeOrder(list, earlier, later);
        earlier = later;
        return success();
    });
    if (!read) return common::failureOf(read);
    if (!ordered) return common::failureOf(ordered);
    return success(count);
}

}  // namespace stlog
