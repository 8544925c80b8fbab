/*
 * Gathers what the picture of one signal is drawn from, in two stages. While rows leave the
 * method, draw adds a trend point for each and, for a beat that stands out, a place in places_
 * with its measuring points. After the last row, finish adds the signal's episodes, reads the
 * strips around the chosen beats and moves the data out, so it is called once and last. The free
 * functions bring verdicts and episodes, those of a reference file included, into the form the
 * picture uses.
 */
#include "stlog/adaptivePicture.h"

#include "stana/beatDecision.h"
#include "record/annotation.h"
#include "record/annotationFile.h"
#include "record/recordAnnotations.h"

namespace stlog {

namespace {

constexpr double microvoltsPerMillivolt = 1000;

}  // namespace

// There is no default case: unmeasured, and a value outside the enumeration, both leave the switch
// and become unmeasured.
Verdict verdictOf(stmeasure::StVerdict verdict) {
    switch (verdict) {
        case stmeasure::StVerdict::none: return Verdict::none;
        case stmeasure::StVerdict::elevation: return Verdict::elevation;
        case stmeasure::StVerdict::depression: return Verdict::depression;
        case stmeasure::StVerdict::unmeasured: break;
    }
    return Verdict::unmeasured;
}

// Positions become seconds by the sampling frequency: onset sample 900 at 360 Hz is 2.5 s.
EpisodeSpan episodeSpanOf(const record::StEpisode& episode, double samplesPerSecond) {
    EpisodeSpan span;
    span.fromSeconds = static_cast<double>(episode.onsetSample) / samplesPerSecond;
    span.toSeconds = static_cast<double>(episode.endSample) / samplesPerSecond;
    span.elevation = episode.direction == record::StDirection::elevation;
    // Without an extreme sample both extreme fields of the span keep their initial state. With
    // one, -150 uV is -0.15 mV, drawn as -1.5 mm.
    if (episode.extremeSample) {
        span.extremeSeconds = static_cast<double>(*episode.extremeSample) / samplesPerSecond;
        span.extremeMillimetres =
            episode.extremeMicrovolts / microvoltsPerMillivolt * stana::millimetresPerMillivolt;
    }
    return span;
}

// Only the marks are kept: a reference file may hold a day of beats around a
// few dozen of them.
common::Result<ReferenceMarks> readReferenceMarks(const std::string& recordName,
                                                  const std::string& annotator,
                                                  const std::vector<std::string>& searchFolders,
                                                  double samplesPerSecond) {
    common::Result<record::AnnotationReader> opened =
        record::openAnnotationFile(recordName, annotator, searchFolders);
    if (!opened) return common::failure(opened.error);
    record::RecordAnnotationReader file(std::move(*opened), samplesPerSecond);
    ReferenceMarks read{recordName + "." + annotator, {}};
    // A failed advance gives up the marks gathered so far, a null pointer is the end of the file,
    // and anything else is an annotation, copied if it is an ST mark.
    for (;;) {
        const common::Result<const record::PlacedAnnotation*> next = file.advance();
        if (!next) return common::failure(next.error);
        if (!*next) return common::success(std::move(read));
        if (record::stMarkSignal((*next)->annotation)) read.marks.push_back((*next)->annotation);
    }
}

ReferenceEpisodes referenceEpisodesOf(const ReferenceMarks& file, int signal,
                                      std::int64_t recordLength, double samplesPerSecond) {
    // The last field tells whether the file holds marks of any signal, so a signal without
    // episodes can be told from a file without marks.
    ReferenceEpisodes reference{file.source, {}, !file.marks.empty()};
    for (const record::StEpisode& episode :
         record::stEpisodesOfSignal(file.marks, signal, recordLength))
        reference.episodes.push_back(episodeSpanOf(episode, samplesPerSecond));
    return reference;
}

AdaptivePicture::AdaptivePicture(record::SignalReader& reader, const Options& options, int signal,
                                 std::size_t beats)
    : frequency_(reader.header().samplingFrequency),
      signal_(signal),
      strips_(reader, options.settings, signal) {
    data_.trend.reserve(beats);
}

void AdaptivePicture::draw(const AdaptiveRow& row) {
    const stmeasure::AdaptiveBeat& beat = row.measured.measured;
    // The beat is placed at its fiducial point when one was found, else at the sample of its
    // annotation. The offsets below count from the same sample.
    const std::int64_t sample = beat.fiducialSample.value_or(beat.beat.sample);
    const Verdict verdict = verdictOf(row.measured.verdict);
    // A beat without a relative level still gets a point, at 0 mm, so that trend indexes stay
    // equal to beat indexes; its verdict tells it from a true zero.
    const double millimetres =
        row.measured.relativeMillivolts.value_or(0) * stana::millimetresPerMillivolt;
    data_.trend.push_back(
        TrendPoint{static_cast<double>(sample) / frequency_, millimetres, verdict});
    // From here on one place is stored for each trend point that stands out, in trend order.
    // drawStrips finds places by counting such points, so both must use the same test.
    if (!standsOut(verdict)) return;
    ++data_.standingOutBeats;
    const stmeasure::StMeasurement& m = *beat.measurement;
    const auto offset = [sample](std::int64_t at) {
        return static_cast<std::int32_t>(at - sample);
    };
    // The isoelectric level is represented by the middle of its stretch: with the beat at 5000 and
    // a stretch from 4960 to 4970, the offset is -35.
    places_.push_back(
        StripPlace{sample, m.deviationMillivolts, offset(m.jSample), offset(m.stSample),
                   offset((m.isoelectricFirst + m.isoelectricEnd) / 2), beat.beat.code});
}

PictureData AdaptivePicture::finish(const std::vector<record::StEpisode>& episodes,
                                    const PictureSettings& settings, const BeatNumbers& numbers) {
    // The list holds the episodes of all measured signals; only this picture's are shaded.
    for (const record::StEpisode& episode : episodes)
        if (episode.signal == signal_) data_.episodes.push_back(episodeSpanOf(episode, frequency_));
    drawStrips(settings, numbers);
    return std::move(data_);
}

// The strips of the beats the picture chooses, the signal as recorded.
void AdaptivePicture::drawStrips(const PictureSettings& settings, const BeatNumbers& numbers) {
    // The chosen points in trend order, each a point that stands out: the
    // places of the points that stand out before it are counted on the way.
    std::size_t place = 0;
    std::size_t counted = 0;  // the trend's points looked at
    for (std::size_t index : chooseStripBeats(data_.trend, settings)) {
        // Both counters carry on from one chosen beat to the next, so the trend is walked once.
        // With verdicts none, elevation, none, depression and index 3 chosen, one earlier point
        // stands out and place is 1, the second entry. This needs the chosen indexes in rising
        // order.
        for (; counted < index; ++counted)
            if (standsOut(data_.trend[counted].verdict)) ++place;
        const StripPlace& at = places_[place];
        const TrendPoint& point = data_.trend[index];
        BeatLogRow strip;
        strip.beatNumber = beatNumberAt(numbers, index);
        strip.beatSample = static_cast<double>(at.sample);
        strip.beatSeconds = point.seconds;
        strip.verdict = point.verdict;
        strip.deviationMillimetres = point.deviationMillimetres;
        // The meter centres the strip on beatSeconds, so that field must be set before this call.
        strip.strip = strips_.strip(strip);
        // Looks a sample up in the strip already read. For a beat at sample 1000 and 360 Hz the
        // strip starts at 928, so the beat is entry 72. A sample outside the strip, or an invalid
        // one in it, gives no value.
        const auto rawAt = [&](std::int64_t sample) -> std::optional<double> {
            const std::int64_t offset = sample - strip.strip->firstSample;
            if (offset < 0 || offset >= static_cast<std::int64_t>(strip.strip->millivolts.size()))
                return std::nullopt;
            return strip.strip->millivolts[static_cast<std::size_t>(offset)];
        };
        const auto reading = [&](std::int64_t sample) {
            return PointReading{static_cast<double>(sample) / frequency_, sample, rawAt(sample)};
        };
        strip.j = reading(at.sample + at.jOffset);
        strip.st = reading(at.sample + at.stOffset);
        // An isoelectric sample without a value puts the isoline at 0 mV.
        strip.isolineMillivolts = rawAt(at.sample + at.isoelectricOffset).value_or(0);
        // The reference level is what the relative deviation leaves of the measured one.
        const double deviationMm = at.deviationMillivolts * stana::millimetresPerMillivolt;
        const std::string_view type = record::annotationMnemonic(at.beatType);
        // A code without a mnemonic is shown as its number. For the levels, 0.25 mV measured is
        // 2.5 mm, and with a relative deviation of 1.5 mm the reference is 1 mm.
        data_.relativeStrips.push_back(
            RelativeStrip{type.empty() ? std::to_string(at.beatType) : std::string(type),
                          deviationMm, deviationMm - point.deviationMillimetres});
        // The strip is moved only now because the lambdas above refer to it. Each pass adds one
        // entry to both lists, so equal indexes mean the same beat.
        data_.strips.push_back(std::move(strip));
    }
    places_.clear();
}

}  // namespace stlog
