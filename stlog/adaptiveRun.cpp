// Rows wait in two places: while the reference level is not known yet (the
// first 30 s), and while the episode tracker has not decided on them (about
// two minutes at most, see stmeasure/episodeDetection.h). Everything else
// leaves at once.
#include "stlog/adaptiveRun.h"

#include "program/beatDecision.h"
#include "stlog/adaptiveCsv.h"
#include "stlog/beatMeter.h"
#include "stmeasure/episodeDetection.h"
#include "stmeasure/median.h"
#include "stmeasure/referenceLevel.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace stlog {

namespace {

using common::failure;
using common::Result;
using common::Status;
using common::success;

constexpr double secondsPerMillisecond = 0.001;

bool countsForEpisodes(const stmeasure::AdaptiveBeat& beat) {
    return beat.measurement && (beat.entry == stmeasure::AverageEntry::entered ||
                                beat.entry == stmeasure::AverageEntry::restarted);
}

class AdaptiveLog {
public:
    AdaptiveLog(const Options& options, record::SignalReader& reader, int signal,
                StreamedOutput& csv)
        : options_(options),
          csv_(csv),
          frequency_(reader.header().samplingFrequency),
          tracker_(rules(options, signal, frequency_)),
          strips_(reader, options.settings, signal) {
        if (options.reference == ReferenceLevel::given) reference_ = options.referenceMillivolts;
        wholeRecord_ = options.reference == ReferenceLevel::wholeRecord;
        if (options.svgPath) picture_ = PictureData{};
    }

    std::string add(AdaptiveRow row) {
        if (reference_) return release(std::move(row));
        const auto& m = row.measured.measurement;
        if (m && countsForEpisodes(row.measured)) {
            const std::int64_t sample = *row.measured.fiducialSample;
            if (!firstMeasured_) firstMeasured_ = sample;
            if (wholeRecord_ ||
                static_cast<double>(sample - *firstMeasured_) < referenceSeconds * frequency_) {
                referenceDeviations_.push_back(m->deviationMillivolts);
            } else {
                settleReference();
            }
        }
        waiting_.push_back(std::move(row));
        return reference_ ? releaseWaiting() : std::string();
    }

    Result<AdaptiveOutcome> finish(const PictureSettings& pictureSettings) {
        if (!reference_) settleReference();
        std::string failed = releaseWaiting();
        decided_.clear();
        tracker_.finish(decided_);
        if (failed.empty()) failed = writeDecided();
        if (!failed.empty()) return failure(failed);
        AdaptiveOutcome outcome;
        outcome.episodes = stmeasure::inOnsetOrder(tracker_.episodes());
        outcome.referenceMillivolts = *reference_;
        if (picture_) {
            for (const record::StEpisode& episode : outcome.episodes)
                picture_->episodes.push_back(
                    EpisodeSpan{static_cast<double>(episode.onsetSample) / frequency_,
                                static_cast<double>(episode.endSample) / frequency_,
                                episode.direction == record::StDirection::elevation});
            drawStrips(pictureSettings);
        }
        outcome.picture = std::move(picture_);
        return success(std::move(outcome));
    }

private:
    static stmeasure::EpisodeRules rules(const Options& options, int signal, double frequency) {
        stmeasure::EpisodeRules rules;
        rules.elevationMillivolts = options.settings.uniesienie;
        rules.depressionMillivolts = options.settings.obnizenie;
        rules.samplesPerSecond = frequency;
        rules.signal = signal;
        return rules;
    }

    void settleReference() {
        // The whole record: the level it dwells at, within a band as wide as
        // the smaller threshold (a change narrower than that is no episode).
        reference_ = wholeRecord_ ? stmeasure::dwellLevel(std::move(referenceDeviations_),
                                                          std::min(options_.settings.uniesienie,
                                                                   options_.settings.obnizenie))
                                  : stmeasure::medianOf(referenceDeviations_);
        referenceDeviations_.clear();
    }

    std::string releaseWaiting() {
        std::string failed;
        while (!waiting_.empty() && failed.empty()) {
            failed = release(std::move(waiting_.front()));
            waiting_.pop_front();
        }
        return failed;
    }

    std::string release(AdaptiveRow row) {
        if (row.measured.measurement)
            row.relativeMillivolts = row.measured.measurement->deviationMillivolts - *reference_;
        stmeasure::DeviationPoint point;
        point.sample = row.measured.fiducialSample.value_or(row.measured.beat.sample);
        if (countsForEpisodes(row.measured)) point.relativeMillivolts = row.relativeMillivolts;
        undecided_.push_back(std::move(row));
        decided_.clear();
        tracker_.add(point, decided_);
        return writeDecided();
    }

    std::string writeDecided() {
        for (const stmeasure::DecidedPoint& decided : decided_) {
            AdaptiveRow& row = undecided_.front();
            row.episode = decided.episode;
            if (const std::string failed = csv_.write(adaptiveCsvLine(row)); !failed.empty())
                return failed;
            if (picture_) draw(row);
            undecided_.pop_front();
        }
        decided_.clear();
        return std::string();
    }

    Verdict verdictOf(const AdaptiveRow& row) const {
        if (!row.relativeMillivolts) return Verdict::unmeasured;
        if (*row.relativeMillivolts >= options_.settings.uniesienie) return Verdict::elevation;
        if (*row.relativeMillivolts <= -options_.settings.obnizenie) return Verdict::depression;
        return Verdict::none;
    }

    // Where a beat that may get a strip was measured: a few numbers for each
    // beat beyond a threshold, until the strips are chosen from the whole trend.
    struct StripPlace {
        std::size_t trendIndex = 0;
        std::int64_t beatNumber = 0;
        double sample = 0;
        std::int64_t j = 0;
        std::int64_t st = 0;
        std::int64_t isoelectric = 0;
    };

    void draw(const AdaptiveRow& row) {
        const stmeasure::AdaptiveBeat& beat = row.measured;
        const double sample = static_cast<double>(beat.fiducialSample.value_or(beat.beat.sample));
        const Verdict verdict = verdictOf(row);
        const double millimetres =
            row.relativeMillivolts.value_or(0) * stana::millimetresPerMillivolt;
        picture_->trend.push_back(TrendPoint{sample / frequency_, millimetres, verdict});
        if (!standsOut(verdict) || !beat.measurement) return;
        ++picture_->standingOutBeats;
        const stmeasure::StMeasurement& m = *beat.measurement;
        places_.push_back(StripPlace{picture_->trend.size() - 1, row.beatNumber, sample, m.jSample,
                                     m.stSample, (m.isoelectricFirst + m.isoelectricEnd) / 2});
    }

    // The strips of the beats the picture chooses, the signal as recorded.
    void drawStrips(const PictureSettings& settings) {
        std::size_t place = 0;
        for (std::size_t index : chooseStripBeats(picture_->trend, settings)) {
            while (place < places_.size() && places_[place].trendIndex < index) ++place;
            if (place == places_.size() || places_[place].trendIndex != index) continue;
            const StripPlace& at = places_[place];
            const TrendPoint& point = picture_->trend[index];
            BeatLogRow strip;
            strip.beatNumber = at.beatNumber;
            strip.beatSample = at.sample;
            strip.beatSeconds = point.seconds;
            strip.verdict = point.verdict;
            strip.deviationMillimetres = point.deviationMillimetres;
            strip.strip = strips_.strip(strip);
            const auto rawAt = [&](std::int64_t sample) -> std::optional<double> {
                const std::int64_t offset = sample - strip.strip->firstSample;
                if (offset < 0 ||
                    offset >= static_cast<std::int64_t>(strip.strip->millivolts.size()))
                    return std::nullopt;
                return strip.strip->millivolts[static_cast<std::size_t>(offset)];
            };
            const auto reading = [&](std::int64_t sample) {
                return PointReading{static_cast<double>(sample) / frequency_, sample,
                                    rawAt(sample)};
            };
            strip.j = reading(at.j);
            strip.st = reading(at.st);
            strip.isolineMillivolts = rawAt(at.isoelectric).value_or(0);
            picture_->strips.push_back(std::move(strip));
        }
        places_.clear();
    }

    const Options& options_;
    StreamedOutput& csv_;
    double frequency_;
    stmeasure::EpisodeTracker tracker_;
    BeatMeter strips_;
    std::optional<double> reference_;
    bool wholeRecord_ = false;
    std::optional<std::int64_t> firstMeasured_;
    std::vector<double> referenceDeviations_;
    std::deque<AdaptiveRow> waiting_;    // until the reference level is known
    std::deque<AdaptiveRow> undecided_;  // until the tracker has decided on them
    std::vector<stmeasure::DecidedPoint> decided_;
    std::optional<PictureData> picture_;
    std::vector<StripPlace> places_;
};

}  // namespace

Result<AdaptiveOutcome> runAdaptive(const Options& options, record::SignalReader& reader,
                                    int signal, const std::vector<NumberedBeat>& beats,
                                    const PictureSettings& pictureSettings, StreamedOutput& csv) {
    stmeasure::AdaptiveSettings settings;
    settings.signal = signal;
    settings.averageBeats = options.averageBeats;
    if (options.heartRateGiven) settings.heartRatePerMinute = options.settings.HR;
    if (options.stOffsetMilliseconds)
        settings.stOffsetSeconds = *options.stOffsetMilliseconds * secondsPerMillisecond;
    stmeasure::AdaptiveMeter meter =
        stmeasure::makeAdaptiveMeter(settings, reader.header().samplingFrequency);

    if (const std::string failed = csv.write(adaptiveCsvHeaderLine()); !failed.empty())
        return failure(failed);
    AdaptiveLog log(options, reader, signal, csv);
    std::vector<stmeasure::AdaptiveBeat> measured;
    std::size_t logged = 0;  // the measured beats leave in the order of beats
    AdaptiveTally tally;
    const auto logMeasured = [&]() {
        std::string failed;
        for (stmeasure::AdaptiveBeat& beat : measured) {
            countAdaptiveBeat(tally, beat);
            if (failed.empty())
                failed =
                    log.add(AdaptiveRow{beats[logged].number, std::move(beat), std::nullopt, 0});
            ++logged;
        }
        measured.clear();
        return failed;
    };
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const std::optional<stmeasure::AnnotatedBeat> next =
            i + 1 < beats.size() ? std::optional<stmeasure::AnnotatedBeat>(beats[i + 1].beat)
                                 : std::nullopt;
        const Status added = stmeasure::addBeat(meter, reader, beats[i].beat, next, measured);
        if (!added) return failure(added.error);
        if (const std::string failed = logMeasured(); !failed.empty()) return failure(failed);
    }
    stmeasure::finishBeats(meter, measured);
    if (const std::string failed = logMeasured(); !failed.empty()) return failure(failed);
    Result<AdaptiveOutcome> outcome = log.finish(pictureSettings);
    if (outcome) outcome->tally = tally;
    return outcome;
}

}  // namespace stlog
