// Picks the beats of an annotation list and measures them.
#include "beatfile/beatList.h"

#include "beatfile/measuredBeatWalk.h"

#include <algorithm>
#include <optional>

namespace beatfile {

common::Result<std::vector<BeatRecord>> makeBeatList(const AnnotationSource& nextAnnotation,
                                                     const BeatListRequest& request,
                                                     const Signal0Reader& readSignal0) {
    std::vector<BeatRecord> beats;
    const common::Status done =
        forEachBeat(nextAnnotation, request, readSignal0,
                    [&beats](const BeatRecord& beat) { beats.push_back(beat); });
    if (!done) return common::failure(done.error);
    return common::success(std::move(beats));
}

common::Status forEachBeat(const AnnotationSource& nextAnnotation, const BeatListRequest& request,
                           const Signal0Reader& readSignal0, const BeatSink& onBeat) {
    SignalExcerpt signal;         // each beat's, in the same room
    std::vector<double> isoline;  // the valid samples of each beat's isoline window
    const auto measure =
        [&](std::int64_t beatSample) -> common::Result<std::optional<BeatMeasurement>> {
        // The window and the beat itself, cut to the record's start.
        const SampleRange window = isolineWindow(beatSample, request.samplesPerSecond);
        const std::int64_t first = std::clamp<std::int64_t>(window.first, 0, beatSample);
        if (const common::Status read = readSignal0(first, beatSample + 1, signal); !read)
            return common::failure(read.error);
        const std::optional<double> isolineMillivolts =
            measureIsoline(signal, beatSample, request.samplesPerSecond, isoline);
        if (!isolineMillivolts) return common::success(std::optional<BeatMeasurement>());
        return common::success(std::optional<BeatMeasurement>(
            BeatMeasurement{*isolineMillivolts,
                            rAmplitudeMillivolts(signal, beatSample, *isolineMillivolts)}));
    };
    return forEachMeasuredBeat(nextAnnotation, request, measure, onBeat);
}

common::Status forEachMeasuredBeat(const AnnotationSource& nextAnnotation,
                                   const BeatListRequest& request, const BeatMeter& measure,
                                   const BeatSink& onBeat) {
    return walkMeasuredBeats(nextAnnotation, request, measure, onBeat);
}

common::Result<std::vector<BeatRecord>> makeBeatList(
    const std::vector<record::Annotation>& annotations, const BeatListRequest& request,
    const Signal0Reader& readSignal0) {
    const common::Result<std::string> bytes =
        record::encodeAnnotations(annotations, request.annotationName);
    if (!bytes) return common::failure(bytes.error);
    record::AnnotationReader reader =
        record::AnnotationReader::fromBytes(*bytes, request.annotationName);
    const auto next = [&reader]() -> common::Result<const record::PlacedAnnotation*> {
        const common::Result<record::PlacedAnnotation*> annotation = reader.advance();
        if (!annotation) return common::failure(annotation.error);
        return common::success<const record::PlacedAnnotation*>(*annotation);
    };
    return makeBeatList(next, request, readSignal0);
}

}  // namespace beatfile
