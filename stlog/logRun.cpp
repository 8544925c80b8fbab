// From options to the log and the picture. The record is opened once; every
// beat is measured against it in memory, and its line written at once.
#include "stlog/logRun.h"

#include "beatfile/beatFileMaker.h"
#include "beatformat/beatSlots.h"
#include "stana/beatDecision.h"
#include "files/byteFile.h"
#include "files/fileIdentity.h"
#include "record/emptyStretch.h"
#include "record/recordSearch.h"
#include "record/sampleSpan.h"
#include "record/signalReader.h"
#include "record/timeString.h"
#include "stlog/adaptiveBeats.h"
#include "stlog/beatInput.h"
#include "stlog/beatStretch.h"
#include "stlog/beatMeter.h"
#include "stlog/beatWarnings.h"
#include "stlog/csvLog.h"
#include "numbers/plainDecimal.h"
#include "stlog/svgPicture.h"
#include "stlog/adaptivePicture.h"
#include "stlog/adaptiveRun.h"
#include "stmeasure/adaptiveMethod.h"
#include "record/annotationFile.h"
#include "record/recordAnnotations.h"
#include "common/messageText.h"
#include "numbers/decimalText.h"
#include "record/stEpisodes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>

namespace stlog {

namespace {

using common::failure;
using common::failureOf;
using common::Result;
using common::Status;
using common::success;

// How much of the beat file's text is made before it is read (for -a with the
// default method): a few thousand beats.
constexpr std::size_t beatTextPieceBytes = 65536;

// Without -f and -t every beat of the list, even one before the record's start
// or past its end;
// with either, the stretch that rdsamp reads for the same -f and -t.
Result<Stretch> stretchOf(const Options& options, double frequency, std::int64_t length) {
    if (!options.fromTime && !options.toTime) return success(Stretch{});
    const Result<record::SampleSpan> window =
        record::resolveSpan({options.fromTime, options.toTime, std::nullopt}, frequency, length);
    if (!window) return failure(window.error);
    if (options.fromTime && options.toTime && window->end <= window->first)
        return record::emptyStretchFailure(*options.fromTime, *options.toTime);
    return success(Stretch{window->first, window->end, true});
}

Result<std::vector<LoggedBeat>> readBeatFile(const std::string& path) {
    if (const Status regular = files::checkRegularFile(path); !regular)
        return failure("the beat file " + regular.error);
    std::ifstream file(path);
    if (!file) return failure("cannot open the beat file " + path);
    file.imbue(std::locale::classic());
    return readBeatList(file, path);
}

// The beat file that beatfile makes for the whole record, read back as text
// so that its numbers reach the log in the single precision that stana reads
// from such a file.
// beatfile's own warnings (beats it had to leave out) are passed on in
// warnings, as beatfile would print them.
Result<std::vector<LoggedBeat>> beatsFromAnnotations(const Options& options,
                                                     const std::vector<std::string>& searchFolders,
                                                     std::vector<std::string>& warnings) {
    // The whole record: the stretch is picked from the list as from a beat file.
    const beatfile::BeatSource source{options.recordName, *options.annotator, std::nullopt,
                                      std::nullopt};
    // The beat file's text made and read a piece at a time, so that only the
    // few numbers of each beat are kept, read from the text as stana reads them.
    const std::string sourceName = options.recordName + "." + *options.annotator;
    std::vector<LoggedBeat> beats;
    std::string piece;
    beatformat::BeatReading reading;
    Status unread;  // the first failure to read a piece
    const auto readPiece = [&] {
        std::istringstream text(piece);
        text.imbue(std::locale::classic());
        const Result<std::int64_t> read = readBeatListPiece(text, sourceName, reading, beats);
        piece.clear();
        if (!read && unread) unread = failureOf(read);
    };
    const Result<std::vector<std::string>> listed =
        beatfile::listBeatRecords(source, searchFolders, [&](const beatfile::BeatRecord& beat) {
            if (!unread) return;
            beatfile::appendBeatRecord(piece, beat);
            if (piece.size() >= beatTextPieceBytes) readPiece();
        });
    if (!listed) return failure(listed.error);
    if (unread) readPiece();
    if (!unread) return failureOf(unread);
    warnings.insert(warnings.end(), listed->begin(), listed->end());
    return success(std::move(beats));
}

// The signals of -s: one, or with the adaptive method several separated by
// commas, or all of them; each at most once.
Result<std::vector<int>> findSignals(const Options& options, const record::OpenedRecord& opened) {
    std::vector<int> signals;
    if (options.method == Method::adaptive && options.signal == "all") {
        if (const Status some = record::requireSignals(opened); !some) return failureOf(some);
        for (std::size_t s = 0; s < opened.header.signals.size(); ++s)
            signals.push_back(static_cast<int>(s));
        return success(std::move(signals));
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = options.signal.find(',', from);
        const std::string wanted =
            options.signal.substr(from,
                                  comma == std::string::npos ? std::string::npos : comma - from);
        if (wanted.empty())
            return failure("-s " + common::quotable(options.signal) + ": an empty signal name",
                           common::FailureKind::usage);
        const Result<int> signal = record::findSignal(opened, wanted);
        if (!signal) return failure(signal.error);
        if (std::find(signals.begin(), signals.end(), *signal) != signals.end())
            return failure("-s " + common::quotable(options.signal) + ": signal " +
                               std::to_string(*signal) + " is named twice",
                           common::FailureKind::usage);
        signals.push_back(*signal);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return success(std::move(signals));
}

PictureSettings pictureSettings(const Options& options, const record::RecordHeader& header,
                                int signal, const Stretch& stretch, std::int64_t length) {
    PictureSettings picture;
    picture.recordName = options.recordName;
    picture.signalNumber = signal;
    picture.signalDescription = header.signals[static_cast<std::size_t>(signal)].description;
    picture.samplesPerSecond = header.samplingFrequency;
    picture.elevationThresholdMillivolts = options.settings.uniesienie;
    picture.depressionThresholdMillivolts = options.settings.obnizenie;
    picture.boundMillimetres = stana::reportBoundMillimetres;
    if (options.method == Method::adaptive) {
        // The adaptive method reports no bound; its trend is relative to the reference level.
        picture.boundMillimetres = std::numeric_limits<double>::infinity();
        picture.trendName = "Relative ST deviation";
        picture.showsEpisodes = true;
    }
    picture.startSeconds = static_cast<double>(stretch.first) / header.samplingFrequency;
    picture.endSeconds =
        static_cast<double>(stretch.end.value_or(length)) / header.samplingFrequency;
    picture.maxStrips = options.maxStrips;
    return picture;
}

Result<PictureData> logStana(const Options& options, record::SignalReader& reader, int signal,
                             const std::vector<LoggedBeat>& beats, const Stretch& stretch,
                             const PictureSettings& pictureSettings, StreamedOutput& csv,
                             std::vector<std::string>& warnings) {
    BeatMeter meter(reader, options.settings, signal);
    if (const Status written = csv.write(csvHeaderLine(options.csvNumbers)); !written)
        return failureOf(written);
    PictureData picture;
    BeatTally tally;
    const RecordExtent extent{reader.length(), reader.header().samplingFrequency};
    std::size_t beforeTheStart = 0;
    for (const LoggedBeat& beat : beats) {
        if (!stretch.holds(static_cast<double>(beat.sample))) continue;
        // Its windows lie before the record: rdsamp refuses them, and so the meter finds no value.
        if (beat.sample < 0) ++beforeTheStart;
        const BeatLogRow row = meter.measure(beat);
        countBeat(tally, row, extent);
        if (const Status written = csv.write(csvLine(row, options.csvNumbers)); !written)
            return failureOf(written);
        if (!options.svgPath) continue;
        picture.trend.push_back(trendPointOf(row));
        if (standsOut(row.verdict)) ++picture.standingOutBeats;
    }
    if (beforeTheStart > 0)
        warnings.push_back(
            std::to_string(beforeTheStart) + (beforeTheStart == 1 ? " beat lies" : " beats lie") +
            " before the record's start (a negative sample number in the beat list): logged as "
            "unmeasured");
    for (std::string& warning :
         beatWarnings(tally,
                      options.beatFile ? *options.beatFile
                                       : options.recordName + "." + *options.annotator,
                      options.recordName, extent))
        warnings.push_back(std::move(warning));
    if (!options.svgPath) return success(std::move(picture));

    // The strips' beats are chosen from the whole trend, then measured once more
    // (the meter gives the same row again) with their strips.
    const std::vector<std::size_t> chosen = chooseStripBeats(picture.trend, pictureSettings);
    std::size_t logged = 0;
    std::size_t next = 0;
    for (const LoggedBeat& beat : beats) {
        if (next == chosen.size()) break;
        if (!stretch.holds(static_cast<double>(beat.sample))) continue;
        if (logged++ != chosen[next]) continue;
        ++next;
        BeatLogRow row = meter.measure(beat);
        row.strip = meter.strip(row);
        picture.strips.push_back(std::move(row));
    }
    return success(std::move(picture));
}

// A deviation is the difference of two of a signal's values, so a reference
// level wider than the signal's range can make no relative deviation
// meaningful: a mistake, which would only make every beat an episode.
Status checkReferenceLevel(const Options& options, const record::RecordHeader& header,
                           const std::vector<int>& signals) {
    if (!options.referenceMillivolts) return success();
    const double level = *options.referenceMillivolts;
    for (int signal : signals) {
        const auto place = static_cast<std::size_t>(signal);
        const double span = record::physicalSpan(header.signals[place]);
        if (std::fabs(level) <= span) continue;
        return failure("--reference " + numbers::exactDecimal(level) + ": a level beyond what " +
                           record::signalName(header, place) + " can record (" +
                           numbers::exactDecimal(span) +
                           " mV from its lowest to its highest value)",
                       common::FailureKind::usage);
    }
    return success();
}

}  // namespace

Status checkOutputsAreNoInputs(const Options& options,
                               const std::vector<std::string>& searchFolders) {
    const Result<record::OpenedRecord> opened =
        record::openRecord(options.recordName, searchFolders);
    if (!opened) return success();
    std::vector<std::string> inputs = record::recordFiles(*opened);
    if (options.beatFile) {
        inputs.push_back(*options.beatFile);
    } else if (options.annotator) {
        const Result<std::string> beats =
            record::locateRecordFile(options.recordName, "." + *options.annotator, searchFolders);
        if (beats) inputs.push_back(*beats);
    }
    std::vector<std::pair<std::string, std::string>> outputs;
    if (options.csvPath) outputs.emplace_back("--csv", *options.csvPath);
    if (options.svgPath) outputs.emplace_back("--svg", *options.svgPath);
    if (options.episodesAnnotator)
        outputs.emplace_back("--episodes", record::annotationFileName(options.recordName,
                                                                      *options.episodesAnnotator));
    for (const auto& [option, path] : outputs)
        if (const std::optional<std::string> same = files::outputIsInput(option, path, inputs))
            return failure(*same, common::FailureKind::usage);
    return success();
}

Result<LogOutcome> runLog(const Options& options, const std::vector<std::string>& searchFolders,
                          StreamedOutput& csv) {
    const Result<record::OpenedRecord> opened =
        record::openRecord(options.recordName, searchFolders);
    if (!opened) return failure(opened.error);
    const Result<std::vector<int>> signals = findSignals(options, *opened);
    if (!signals) return failureOf(signals);
    Result<record::SignalReader> reader = record::SignalReader::open(*opened);
    if (!reader) return failure(reader.error);
    const double frequency = opened->header.samplingFrequency;
    const Result<Stretch> stretch = stretchOf(options, frequency, reader->length());
    if (!stretch) return failureOf(stretch);
    std::vector<PictureSettings> pictures;
    for (int signal : *signals)
        pictures.push_back(
            pictureSettings(options, opened->header, signal, *stretch, reader->length()));

    LogOutcome outcome;
    if (options.method == Method::stana) {
        const int signal = signals->front();
        const PictureSettings& picture = pictures.front();
        Result<PictureData> data = failure("");
        {
            const Result<std::vector<LoggedBeat>> beats =
                options.beatFile ? readBeatFile(*options.beatFile)
                                 : beatsFromAnnotations(options, searchFolders, outcome.warnings);
            if (!beats) return failure(beats.error);
            data = logStana(options, *reader, signal, *beats, *stretch, picture, csv,
                            outcome.warnings);
        }
        if (!data) return failure(data.error);
        if (options.svgPath) outcome.pictures.push_back(Picture{std::move(*data), picture});
        return success(std::move(outcome));
    }

    // Not a mistake of the command line: the record cannot be measured so.
    if (frequency < stmeasure::lowestSamplesPerSecond)
        return failure(opened->headerPath + ": record " + opened->header.recordName + " has " +
                       numbers::formatShortest(frequency) +
                       " samples a second: --method adaptive needs at least " +
                       numbers::formatShortest(stmeasure::lowestSamplesPerSecond) +
                       " to find the QRS complexes");
    if (const Status level = checkReferenceLevel(options, opened->header, *signals); !level)
        return failureOf(level);
    // Read first: a file that cannot be read stops the run before the log begins.
    std::optional<ReferenceMarks> reference;
    if (options.referenceEpisodesAnnotator) {
        Result<ReferenceMarks> read =
            readReferenceMarks(options.recordName, *options.referenceEpisodesAnnotator,
                               searchFolders, frequency);
        if (!read) return failureOf(read);
        reference = std::move(*read);
    }
    BeatList beats{options.beatFile, options.recordName, options.annotator.value_or(""),
                   searchFolders,    frequency,          *stretch};
    const Result<std::size_t> beatCount = checkAdaptiveBeats(beats);
    if (!beatCount) return failure(beatCount.error);
    Result<AdaptiveOutcome> adaptive = runAdaptive(
        options, *reader, [&opened] { return record::SignalReader::open(*opened); }, *signals,
        beats, *beatCount, pictures, csv);
    if (!adaptive) return failure(adaptive.error);
    // Once, not once a signal: every signal is measured on the same beats.
    for (std::string& warning :
         adaptivePastEndWarnings(adaptive->signals.front().tally,
                                 options.beatFile ? *options.beatFile
                                                  : options.recordName + "." + *options.annotator,
                                 options.recordName, RecordExtent{reader->length(), frequency}))
        outcome.warnings.push_back(std::move(warning));
    for (std::size_t place = 0; place < signals->size(); ++place) {
        SignalOutcome& signal = adaptive->signals[place];
        for (std::string& warning :
             adaptiveWarnings(signal.tally,
                              record::signalName(opened->header,
                                                 static_cast<std::size_t>((*signals)[place]))))
            outcome.warnings.push_back(std::move(warning));
        if (reference)
            signal.picture.reference =
                referenceEpisodesOf(*reference, (*signals)[place], reader->length(), frequency);
        if (options.svgPath)
            outcome.pictures.push_back(Picture{std::move(signal.picture), pictures[place]});
    }
    if (options.episodesAnnotator) {
        // Where every tool looks for it: the record's name as given, then the annotator.
        const std::string name =
            record::annotationFileName(options.recordName, *options.episodesAnnotator);
        const Result<std::string> bytes =
            record::encodeAnnotations(record::stEpisodeAnnotations(adaptive->episodes), name);
        if (!bytes) return failure(bytes.error);
        outcome.episodes = OutputFile{name, *bytes};
    }
    return success(std::move(outcome));
}

}  // namespace stlog
