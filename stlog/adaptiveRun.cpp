#include "stlog/adaptiveRun.h"

#include "stlog/adaptiveCsv.h"
#include "stlog/adaptivePicture.h"
#include "stlog/beatNumbers.h"
#include "stmeasure/adaptiveMethod.h"

#include <memory>
#include <optional>
#include <string>

namespace stlog {

namespace {

using common::failure;
using common::Result;
using common::success;

constexpr double secondsPerMillisecond = 0.001;

stmeasure::MethodSettings methodSettings(const Options& options, const std::vector<int>& signals) {
    stmeasure::MethodSettings settings;
    settings.signals = signals;
    settings.averageBeats = options.averageBeats;
    if (options.heartRateGiven) settings.heartRatePerMinute = options.settings.HR;
    if (options.stOffsetMilliseconds)
        settings.stOffsetSeconds = *options.stOffsetMilliseconds * secondsPerMillisecond;
    settings.thresholds = {options.settings.uniesienie, options.settings.obnizenie};
    switch (options.reference) {
        case ReferenceLevel::start:
            settings.reference.rule = stmeasure::ReferenceRule::start;
            break;
        case ReferenceLevel::wholeRecord:
            settings.reference.rule = stmeasure::ReferenceRule::wholeRecord;
            break;
        case ReferenceLevel::given:
            settings.reference.rule = stmeasure::ReferenceRule::given;
            settings.reference.givenMillivolts = options.referenceMillivolts.value_or(0);
            break;
    }
    settings.fiducials = options.fiducials;
    return settings;
}

}  // namespace

Result<AdaptiveOutcome> runAdaptive(const Options& options, record::SignalReader& reader,
                                    const stmeasure::ReaderOpener& openReader,
                                    const std::vector<int>& signals, const BeatList& beats,
                                    std::size_t beatCount,
                                    const std::vector<PictureSettings>& pictureSettings,
                                    StreamedOutput& csv) {
    const SignalColumn column = signals.size() > 1 ? SignalColumn::present : SignalColumn::absent;
    if (const common::Status written = csv.write(adaptiveCsvHeaderLine(column, options.csvNumbers));
        !written)
        return common::failureOf(written);
    stmeasure::AdaptiveMethod method(methodSettings(options, signals),
                                     reader.header().samplingFrequency, openReader);
    AdaptiveOutcome outcome;
    outcome.signals.resize(signals.size());
    std::vector<std::unique_ptr<AdaptivePicture>> pictures;
    if (options.svgPath)
        for (int signal : signals)
            pictures.push_back(
                std::make_unique<AdaptivePicture>(reader, options, signal, beatCount));

    const RecordExtent extent{reader.length(), reader.header().samplingFrequency};
    BeatNumbers numbers;
    std::vector<stmeasure::MeasuredBeat> rows;
    std::size_t place = 0;  // of the next row's signal in signals: rows leave beat by beat
    std::string line;
    const auto logRows = [&]() -> common::Status {
        common::Status written;
        for (stmeasure::MeasuredBeat& measured : rows) {
            countAdaptiveBeat(outcome.signals[place].tally, measured.measured, extent);
            const AdaptiveRow row{beatNumberAt(numbers, measured.index), std::move(measured)};
            if (written) {
                line.clear();
                appendAdaptiveCsvLine(line, row, column, options.csvNumbers);
                written = csv.write(line);
            }
            if (!pictures.empty()) pictures[place]->draw(row);
            place = (place + 1) % signals.size();
        }
        rows.clear();
        return written;
    };
    // Each beat is given to the method once the one after it is read: its PR
    // segment bounds the baseline under the beat.
    std::optional<stmeasure::AnnotatedBeat> held;
    const auto give = [&](const std::optional<stmeasure::AnnotatedBeat>& next) -> common::Status {
        if (held)
            if (const common::Status added = method.add(reader, *held, next, rows); !added)
                return failure(added.error);
        held = next;
        return logRows();
    };
    std::size_t index = 0;
    // The first pass found the list in order; a list rewritten since is
    // refused all the same, before the outputs replace anything.
    std::optional<NumberedBeat> earlier;
    const auto measure = [&](const NumberedBeat& beat) -> common::Status {
        if (const common::Status ordered = inTimeOrder(beats, earlier, beat); !ordered)
            return ordered;
        earlier = beat;
        noteBeatNumber(numbers, index++, beat.number);
        return give(beat.beat);
    };
    if (const common::Status read = readAdaptiveBeats(beats, measure); !read)
        return common::failureOf(read);
    if (const common::Status given = give(std::nullopt); !given) return common::failureOf(given);
    if (const common::Status finished = method.finish(rows); !finished)
        return common::failureOf(finished);
    if (const common::Status logged = logRows(); !logged) return common::failureOf(logged);
    outcome.episodes = method.episodes();
    for (std::size_t s = 0; s < pictures.size(); ++s)
        outcome.signals[s].picture =
            pictures[s]->finish(outcome.episodes, pictureSettings[s], numbers);
    return success(std::move(outcome));
}

}  // namespace stlog
