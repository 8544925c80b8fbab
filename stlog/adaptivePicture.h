// What the picture of one signal measured by the adaptive method is drawn
// from: a trend point a beat, gathered as the rows leave, and strips of the
// signal as recorded around the beats the picture chooses, read once the
// whole trend is known.
#pragma once

#include "common/result.h"
#include "record/annotation.h"
#include "record/signalReader.h"
#include "record/header.h"
#include "record/stEpisodes.h"
#include "stlog/adaptiveCsv.h"
#include "stlog/beatMeter.h"
#include "stlog/beatNumbers.h"
#include "stlog/options.h"
#include "stlog/svgPicture.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace stlog {

Verdict verdictOf(stmeasure::StVerdict verdict);

// An episode as the trend draws it: times in seconds, its extreme in mm.
EpisodeSpan episodeSpanOf(const record::StEpisode& episode, double samplesPerSecond);

// The ST episode marks of every signal in another annotator's file,
// RECORD.ANNOTATOR, found as the record's annotation files are; times in the
// record's samples.
struct ReferenceMarks {
    std::string source;  // RECORD.ANNOTATOR
    std::vector<record::Annotation> marks;
};
common::Result<ReferenceMarks> readReferenceMarks(const std::string& recordName,
                                                  const std::string& annotator,
                                                  const std::vector<std::string>& searchFolders,
                                                  double samplesPerSecond);
// One signal's episodes of them, as its trend draws them; recordLength: where
// an episode that the file does not end ends.
ReferenceEpisodes referenceEpisodesOf(const ReferenceMarks& file, int signal,
                                      std::int64_t recordLength, double samplesPerSecond);

class AdaptivePicture {
public:
    // beats: how many the trend will hold, its room taken at once: a day's
    // trend is megabytes, and grown by doubling it would hold up to twice that.
    AdaptivePicture(record::SignalReader& reader, const Options& options, int signal,
                    std::size_t beats);

    void draw(const AdaptiveRow& row);
    // The signal's episodes shaded and the strips drawn: what the picture is drawn from.
    // numbers: those of the beats drawn, a trend point's index the beat's.
    PictureData finish(const std::vector<record::StEpisode>& episodes,
                       const PictureSettings& settings, const BeatNumbers& numbers);

private:
    // Where a beat that may get a strip was measured: a few numbers for each
    // beat beyond a threshold, until the strips are chosen from the whole
    // trend. On a day of ST changes that is tens of thousands of beats a
    // signal, so a place holds only what the trend and the beat numbers do
    // not: it is the place of the trend's next point that stands out (every
    // such point was measured, as no unmeasured beat has a verdict), its
    // points are kept from the beat's sample in 32 bits (a beat's points lie
    // within a second of it, and no record has more than
    // maxSamplingFrequency samples a second), and the places are in a deque,
    // which grows a block at a time where a vector would hold up to twice the
    // room.
    struct StripPlace {
        std::int64_t sample = 0;
        double deviationMillivolts = 0;  // as measured, the reference level not taken off
        std::int32_t jOffset = 0;        // from sample
        std::int32_t stOffset = 0;
        std::int32_t isoelectricOffset = 0;
        std::int32_t beatType = 0;
    };
    static_assert(record::maxSamplingFrequency * 100 < 2147483647.0);

    void drawStrips(const PictureSettings& settings, const BeatNumbers& numbers);

    double frequency_;
    int signal_;
    BeatMeter strips_;
    PictureData data_;
    std::deque<StripPlace> places_;
};

}  // namespace stlog
