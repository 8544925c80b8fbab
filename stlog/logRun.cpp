// From options to the log's texts. The record is opened once; every beat is
// measured against it in memory.
#include "stlog/logRun.h"

#include "beatfile/beatFile.h"
#include "program/beatDecision.h"
#include "record/byteFile.h"
#include "record/emptyStretch.h"
#include "record/sampleSpan.h"
#include "record/signalReader.h"
#include "record/timeString.h"
#include "stlog/beatInput.h"
#include "stlog/beatMeter.h"
#include "stlog/beatWarnings.h"
#include "stlog/csvLog.h"
#include "stlog/svgPicture.h"

#include <fstream>
#include <locale>
#include <sstream>

namespace stlog {

namespace {

using record::failure;
using record::Result;
using record::success;

// The stretch of the record whose beats are logged, in samples.
struct Stretch {
    std::int64_t first = 0;
    std::optional<std::int64_t> end;  // not included; none: every beat from first on
    bool asked = false;               // by -f or -t; otherwise every beat of the list is logged

    bool holds(double beatSample) const {
        if (!asked) return true;
        return beatSample >= static_cast<double>(first) &&
               (!end || beatSample < static_cast<double>(*end));
    }
};

// Without -f and -t every beat of the list, even one before the record's start
// or past its end;
// with either, the stretch that rdsamp reads for the same -f and -t.
Result<Stretch> stretchOf(const Options& options, double frequency, std::int64_t length) {
    if (!options.fromTime && !options.toTime) return success(Stretch{});
    const Result<record::SampleSpan> window =
        record::resolveSpan({options.fromTime, options.toTime, std::nullopt}, frequency, length);
    if (!window) return failure(window.error);
    if (options.fromTime && options.toTime && window->end <= window->first)
        return failure(record::emptyStretchMessage(*options.fromTime, *options.toTime));
    return success(Stretch{window->first, window->end, true});
}

Result<std::vector<LoggedBeat>> readBeatFile(const std::string& path) {
    if (const Result<bool> regular = record::checkRegularFile(path); !regular)
        return failure("the beat file " + regular.error);
    std::ifstream file(path);
    if (!file) return failure("cannot open the beat file " + path);
    file.imbue(std::locale::classic());
    return readBeatList(file, path);
}

// The beat file that beatfile makes for the whole record, read back as text
// so that its numbers reach the log in the single precision that stana reads
// from such a file.
Result<std::vector<LoggedBeat>> beatsFromAnnotations(
    const Options& options, const std::vector<std::string>& searchFolders) {
    beatfile::Options request;
    request.recordName = options.recordName;
    request.annotator = *options.annotator;
    const Result<std::string> text = beatfile::makeBeatFile(request, searchFolders);
    if (!text) return failure(text.error);
    std::istringstream beats(*text);
    beats.imbue(std::locale::classic());
    return readBeatList(beats, options.recordName + "." + *options.annotator);
}

PictureSettings pictureSettings(const Options& options, const record::RecordHeader& header,
                                const Stretch& stretch, std::int64_t length) {
    PictureSettings picture;
    picture.recordName = options.recordName;
    picture.signalDescription = header.signals.front().description;
    picture.samplesPerSecond = header.samplingFrequency;
    picture.elevationThresholdMillivolts = options.settings.uniesienie;
    picture.depressionThresholdMillivolts = options.settings.obnizenie;
    picture.boundMillimetres = stana::reportBoundMillimetres;
    picture.startSeconds = static_cast<double>(stretch.first) / header.samplingFrequency;
    picture.endSeconds =
        static_cast<double>(stretch.end.value_or(length)) / header.samplingFrequency;
    picture.maxStrips = options.maxStrips;
    return picture;
}

}  // namespace

Result<LogTexts> runLog(const Options& options, const std::vector<std::string>& searchFolders) {
    const Result<record::OpenedRecord> opened =
        record::openRecord(options.recordName, searchFolders);
    if (!opened) return failure(opened.error);
    if (opened->header.signals.empty())
        return failure(opened->headerPath + ": record " + opened->header.recordName +
                       " has no signal 0");
    Result<record::SignalReader> reader = record::SignalReader::open(*opened);
    if (!reader) return failure(reader.error);
    const double frequency = opened->header.samplingFrequency;
    const Result<Stretch> stretch = stretchOf(options, frequency, reader->length());
    if (!stretch) return failure(stretch.error);

    const Result<std::vector<LoggedBeat>> beats =
        options.beatFile ? readBeatFile(*options.beatFile)
                         : beatsFromAnnotations(options, searchFolders);
    if (!beats) return failure(beats.error);

    BeatMeter meter(*reader, options.settings);
    LogTexts texts;
    texts.csv = csvHeaderLine(options.csvNumbers);
    std::vector<BeatLogRow> rows;
    BeatTally tally;
    std::size_t beforeTheStart = 0;
    for (const LoggedBeat& beat : *beats) {
        if (!stretch->holds(static_cast<double>(beat.sample))) continue;
        // Its windows lie before the record: rdsamp refuses them, and so the meter finds no value.
        if (beat.sample < 0) ++beforeTheStart;
        BeatLogRow row = meter.measure(beat);
        countBeat(tally, row, reader->length());
        texts.csv += csvLine(row, options.csvNumbers);
        if (options.svgPath) rows.push_back(std::move(row));
    }
    if (beforeTheStart > 0)
        texts.warnings.push_back(
            std::to_string(beforeTheStart) + (beforeTheStart == 1 ? " beat lies" : " beats lie") +
            " before the record's start (a negative sample number in the beat list): logged as "
            "unmeasured");
    for (std::string& warning : beatWarnings(
             tally, options.beatFile ? *options.beatFile : options.recordName + "." + *options.annotator,
             options.recordName, reader->length()))
        texts.warnings.push_back(std::move(warning));
    if (options.svgPath) {
        const PictureSettings picture =
            pictureSettings(options, opened->header, *stretch, reader->length());
        for (std::size_t index : chooseStripBeats(rows, picture))
            rows[index].strip = meter.strip(rows[index]);
        texts.svg = renderPicture(rows, picture);
    }
    return success(std::move(texts));
}

}  // namespace stlog
