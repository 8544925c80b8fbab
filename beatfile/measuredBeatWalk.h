// forEachMeasuredBeat's walk through the annotations as a template, so that a
// caller that walks a long record with its own annotation source, meter and
// sink has them called directly, with no std::function between them and the
// walk (beatFileMaker.cpp); forEachMeasuredBeat is this walk of its std::functions.
#pragma once

#include "beatfile/beatList.h"

#include <optional>
#include <string>

namespace beatfile {

// nextAnnotation, measure and onBeat as forEachMeasuredBeat takes them
// (AnnotationSource, BeatMeter, BeatSink).
template <typename AnnotationSourceT, typename BeatMeterT, typename BeatSinkT>
common::Status walkMeasuredBeats(AnnotationSourceT&& nextAnnotation, const BeatListRequest& request,
                                 BeatMeterT&& measure, BeatSinkT&& onBeat) {
    std::int64_t beatNumber = 0;
    std::optional<std::int64_t> previousBeatSample;
    for (;;) {
        const common::Result<const record::PlacedAnnotation*> next = nextAnnotation();
        if (!next) return common::failure(next.error);
        if (!*next) break;
        const record::Annotation& annotation = (*next)->annotation;
        if (!record::isBeat(annotation.code)) continue;
        if (previousBeatSample && annotation.sample < *previousBeatSample)
            return common::failure(
                request.annotationName + ": byte " + std::to_string((*next)->byteOffset) +
                ": beat at sample " + std::to_string(annotation.sample) +
                " before the beat at sample " + std::to_string(*previousBeatSample) +
                ": beats out of time order");
        if (annotation.sample >= request.recordLength)
            return common::failure(
                request.annotationName + ": beat at sample " + std::to_string(annotation.sample) +
                " lies past the record's end (" + std::to_string(request.recordLength) +
                " samples); is it the annotation file of another record?");
        ++beatNumber;
        const std::int64_t rrSamples =
            previousBeatSample ? annotation.sample - *previousBeatSample : 0;
        previousBeatSample = annotation.sample;
        if (annotation.sample < request.firstSample || annotation.sample >= request.endSample)
            continue;

        const common::Result<std::optional<BeatMeasurement>> measured = measure(annotation.sample);
        if (!measured) return common::failure(measured.error);
        if (!*measured) continue;

        BeatRecord beat;
        beat.beatNumber = beatNumber;
        beat.isolineMillivolts = (*measured)->isolineMillivolts;
        beat.sample = annotation.sample;
        beat.rrSamples = rrSamples;
        beat.code = annotation.code;
        beat.rAmplitudeMillivolts = (*measured)->rAmplitudeMillivolts;
        onBeat(beat);
    }
    return common::success();
}

}  // namespace beatfile
