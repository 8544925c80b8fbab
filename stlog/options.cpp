// Parsing stlog's options. Numbers are read as plain decimals whatever the
// locale, times are checked for syntax here so that a typing mistake is a
// usage error before any file is opened.
#include "stlog/options.h"

#include "record/emptyStretch.h"
#include "common/messageText.h"
#include "common/optionReader.h"
#include "numbers/decimalText.h"
#include "record/timeString.h"

#include <cmath>
#include <limits>

namespace stlog {

namespace {

using common::failure;
using common::failureOf;
using common::Status;
using common::success;

// The options, in the order of optionTable's. The four settings come first,
// in the order of settingFields.
enum Given : std::size_t {
    elevation,
    depression,
    slope,
    heartRate,
    method,
    signal,
    episodes,
    referenceEpisodes,
    reference,
    fiducials,
    stOffset,
    average,
    recordName,
    beatFile,
    annotator,
    csv,
    svg,
    fromTime,
    toTime,
    strips,
    round,
};

// The two thresholds were first -u and -o (the screener's uniesienie and
// obnizenie); -o is beatfile's output file, so they got names of their own.
// The old spellings are still read.
const common::OptionTable optionTable = {{{"--elevation", common::OptionValues::one, false, "-u"},
                                          {"--depression", common::OptionValues::one, false, "-o"},
                                          {"--slope"},
                                          {"--hr"},
                                          {"--method"},
                                          {"-s"},
                                          {"--episodes"},
                                          {"--reference-episodes"},
                                          {"--reference"},
                                          {"--fiducials"},
                                          {"--st-offset"},
                                          {"--average"},
                                          {"-r"},
                                          {"-q"},
                                          {"-a"},
                                          {"--csv"},
                                          {"--svg"},
                                          {"-f"},
                                          {"-t"},
                                          {"--strips"},
                                          {"--round", common::OptionValues::none, true}},
                                         {{"-q", "-a"}},
                                         false};

constexpr double stana::STAnaConfig::*settingFields[] = {
    &stana::STAnaConfig::uniesienie,
    &stana::STAnaConfig::obnizenie,
    &stana::STAnaConfig::nachylenie,
    &stana::STAnaConfig::HR,
};

// J lies after the average beat's fiducial point, so an ST point further
// after it than the average reaches lies outside it for every beat.
constexpr double maxStOffsetMilliseconds = stmeasure::shapeAfterSeconds * 1000;

// The heart rates a human heart beats at, with room on both sides: a rate
// outside them is a typing mistake, not a rate to choose the ST point by.
constexpr double minHeartRatePerMinute = 20;
constexpr double maxHeartRatePerMinute = 300;

// More beats than this would only slow the average down.
constexpr std::int64_t maxAverageBeats = 1000;

using GivenOptions = std::vector<common::GivenOption>;

const char* nameOf(Given option) { return optionTable.options[option].name; }

// The screener's four settings, each a plain decimal.
Status readSettings(const GivenOptions& given, stana::STAnaConfig& settings) {
    for (std::size_t s = 0; s < std::size(settingFields); ++s) {
        const std::optional<std::string> text = given[s].value();
        if (!text) continue;
        const std::optional<double> number = numbers::readDecimal(*text);
        if (!number)
            return failure(std::string(nameOf(static_cast<Given>(s))) + ": " +
                           common::quoted(*text) + " is not a number");
        settings.*settingFields[s] = *number;
    }
    return success();
}

Status readMethod(const std::optional<std::string>& text, Method& method) {
    if (!text) return success();
    if (*text == "stana")
        method = Method::stana;
    else if (*text == "adaptive")
        method = Method::adaptive;
    else
        return failure("--method needs stana or adaptive");
    return success();
}

Status readReference(const std::optional<std::string>& text, Options& options) {
    if (!text) return success();
    const std::optional<double> number = numbers::readDecimal(*text);
    if (*text == "start") {
        options.reference = ReferenceLevel::start;
    } else if (*text == "record") {
        options.reference = ReferenceLevel::wholeRecord;
    } else if (number && std::isfinite(*number)) {
        options.reference = ReferenceLevel::given;
        options.referenceMillivolts = *number;
    } else {
        return failure("--reference needs start, record or a level in mV");
    }
    return success();
}

Status readFiducials(const std::optional<std::string>& text, stmeasure::FiducialRule& rule) {
    if (!text) return success();
    if (*text == "joint")
        rule = stmeasure::FiducialRule::joint;
    else if (*text == "per-signal")
        rule = stmeasure::FiducialRule::perSignal;
    else
        return failure("--fiducials needs joint or per-signal");
    return success();
}

Status readStOffset(const std::optional<std::string>& text, std::optional<double>& offset) {
    if (!text) return success();
    const std::optional<double> number = numbers::readDecimal(*text);
    if (!number || !std::isfinite(*number) || *number < 0)
        return failure("--st-offset: " + common::quoted(*text) + " is not a duration in ms");
    // Further on, the ST point of every beat would lie past the average
    // beat: nothing would be measured, and the run would look like a
    // record whose beats could not be.
    if (*number > maxStOffsetMilliseconds)
        return failure("--st-offset: " + common::quotable(*text) +
                       " ms puts the ST point past the average beat, which ends " +
                       std::to_string(static_cast<int>(maxStOffsetMilliseconds)) +
                       " ms after the QRS's fiducial point (at most " +
                       std::to_string(static_cast<int>(maxStOffsetMilliseconds)) + " ms)");
    offset = *number;
    return success();
}

Status readCounts(const GivenOptions& given, Options& options) {
    if (const std::optional<std::string> text = given[average].value()) {
        const std::optional<std::int64_t> count = numbers::readInteger64(*text);
        if (!count || *count < 1 || *count > maxAverageBeats)
            return failure("--average needs a count of beats from 1 to " +
                           std::to_string(maxAverageBeats));
        options.averageBeats = static_cast<std::size_t>(*count);
    }
    if (const std::optional<std::string> text = given[strips].value()) {
        const std::optional<std::int64_t> count = numbers::readInteger64(*text);
        if (!count || *count < 0) return failure("--strips needs a count of 0 or more");
        options.maxStrips = static_cast<std::size_t>(*count);
    }
    return success();
}

// A time's syntax needs no record: a typing mistake is a usage error.
Status readTimes(const GivenOptions& given, Options& options) {
    for (const Given time : {fromTime, toTime}) {
        const std::optional<std::string> text = given[time].value();
        if (!text) continue;
        if (const auto syntax = record::parseTimeSpec(*text); !syntax) return failure(syntax.error);
        (time == fromTime ? options.fromTime : options.toTime) = *text;
    }
    if (const auto empty = record::emptyStretchError(options.fromTime, options.toTime))
        return failure(*empty);
    return success();
}

// What the screener's method needs and what only the adaptive one reads.
Status checkForMethod(const GivenOptions& given, const Options& options) {
    const bool adaptive = options.method == Method::adaptive;
    if (!adaptive) {
        if (!given[elevation].given)
            return common::missingOption("elevation threshold", "--elevation MV");
        if (!given[depression].given)
            return common::missingOption("depression threshold", "--depression MV");
        if (!given[heartRate].given) return common::missingOption("heart rate", "--hr BPM");
        if (given[episodes].given || given[stOffset].given || given[reference].given ||
            given[average].given || given[fiducials].given)
            return failure(
                "--episodes, --st-offset, --average, --reference and --fiducials need --method "
                "adaptive");
        if (given[referenceEpisodes].given)
            return failure("--reference-episodes needs --method adaptive");
    }
    // Drawn beside the method's episodes in the picture, and nowhere else.
    if (options.referenceEpisodesAnnotator && !options.svgPath)
        return failure("--reference-episodes is drawn in the picture: it needs --svg FILE");
    if (!adaptive && options.signal.find(',') != std::string::npos)
        return failure("several signals (-s " + common::quotable(options.signal) +
                       ") need --method adaptive");
    return success();
}

// The adaptive method's defaults for the settings not given, and the bounds
// of those given.
Status settleAdaptiveSettings(const GivenOptions& given, Options& options) {
    stana::STAnaConfig& settings = options.settings;
    if (!given[elevation].given) settings.uniesienie = adaptiveDefaultThresholdMillivolts;
    if (!given[depression].given) settings.obnizenie = adaptiveDefaultThresholdMillivolts;
    // An episode is a change of at least this much: a threshold of 0 or
    // below would make every beat one (stana's own method takes what the
    // operator types, as stana does).
    for (const Given threshold : {elevation, depression}) {
        if (!(settings.*settingFields[threshold] > 0))
            return failure(std::string(nameOf(threshold)) +
                           " needs a threshold above 0 mV with --method adaptive");
    }
    options.heartRateGiven = given[heartRate].given;
    if (options.heartRateGiven &&
        !(settings.HR >= minHeartRatePerMinute && settings.HR <= maxHeartRatePerMinute))
        return failure("--hr needs a heart rate from " +
                       std::to_string(static_cast<int>(minHeartRatePerMinute)) + " to " +
                       std::to_string(static_cast<int>(maxHeartRatePerMinute)) +
                       " a minute with --method adaptive");
    return success();
}

}  // namespace

common::Result<Options> parseOptions(const std::vector<std::string>& arguments) {
    const common::Result<common::GivenOptions> read = common::readOptions(arguments, optionTable);
    if (!read) return failureOf(read);
    Options options;
    options.helpWanted = read->helpWanted;
    if (options.helpWanted) return success(std::move(options));
    const GivenOptions& given = read->options;
    for (const Status& step :
         {readSettings(given, options.settings), readMethod(given[method].value(), options.method),
          readReference(given[reference].value(), options),
          readFiducials(given[fiducials].value(), options.fiducials),
          readStOffset(given[stOffset].value(), options.stOffsetMilliseconds),
          readCounts(given, options)})
        if (!step) return failureOf(step);
    if (given[signal].given) options.signal = *given[signal].value();
    options.episodesAnnotator = given[episodes].value();
    options.referenceEpisodesAnnotator = given[referenceEpisodes].value();
    options.beatFile = given[beatFile].value();
    options.annotator = given[annotator].value();
    options.csvPath = given[csv].value();
    options.svgPath = given[svg].value();
    if (given[round].given) options.csvNumbers = CsvNumbers::rounded;
    if (!given[recordName].given) return common::missingOption("record", "-r RECORD");
    options.recordName = *given[recordName].value();
    if (const Status times = readTimes(given, options); !times) return failureOf(times);
    if (!options.beatFile && !options.annotator)
        return failure("give the beats as a beat file (-q FILE) or as an annotator (-a ANNOTATOR)");
    if (const Status fits = checkForMethod(given, options); !fits) return failureOf(fits);
    if (options.method == Method::adaptive)
        if (const Status settled = settleAdaptiveSettings(given, options); !settled)
            return failureOf(settled);
    return success(std::move(options));
}

std::string usageText() {
    return "usage: stlog -r RECORD (-q BEATFILE | -a ANNOTATOR) --elevation MV --depression MV\n"
           "             --hr BPM [options]\n"
           "       stlog --method adaptive -r RECORD (-q BEATFILE | -a ANNOTATOR) [options]\n"
           "Logs every beat as stana measures and judges it, or as the adaptive method\n"
           "measures it: a CSV line a beat, and a picture of the ST deviation over the record.\n"
           "  -r RECORD       record to read; RECORD.hea is searched in the folders of $WFDB\n"
           "  -q BEATFILE     beats from a beat file as stana reads it (six numbers a beat)\n"
           "  -a ANNOTATOR    beats that beatfile makes from the annotations RECORD.ANNOTATOR\n"
           "  -s SIGNAL       the signal measured, by number from 0 or description (default 0);\n"
           "                  adaptive: also several, separated by commas (0,1), or all\n"
           "  --method M      stana (default): stana's fixed points; adaptive: an average beat\n"
           "  --elevation MV  elevation threshold (stana's uniesienie), mV; adaptive: 0.1\n"
           "  --depression MV depression threshold (stana's obnizenie), mV; adaptive: 0.1\n"
           "  -u MV, -o MV    the older spellings of --elevation and --depression, still read\n"
           "                  (in beatfile -o is the output file)\n"
           "  --slope TG      slope threshold (stana's nachylenie); carried, read by no rule\n"
           "  --hr BPM        heart rate; 0 selects the fixed timing of the J and ST points;\n"
           "                  adaptive: fixes the heart rate (default: from the RR intervals)\n"
           "  -f TIME         only beats from this time on\n"
           "  -t TIME         only beats before this time\n"
           "  --csv FILE      write the log to FILE (default: standard output)\n"
           "  --svg FILE      write the picture to FILE\n"
           "  --strips N      draw at most N strips (default 24): the most extreme beat of\n"
           "                  each kind, spread over the record\n"
           "  --round         log times in whole ms and levels in whole uV, for reading by\n"
           "                  eye (default: the exact values, seconds and mV); adaptive:\n"
           "                  levels in whole uV, the heart rate in whole beats a minute\n"
           "adaptive method only (see docs/adaptive-st.md):\n"
           "  --average N     beats in the average beat (default 16)\n"
           "  --st-offset MS  ST point this long after J (default 80, 60 from 120 beats/min)\n"
           "  --reference R   reference level of the relative deviation: start (default), the\n"
           "                  median deviation of the first 30 s measured; record, the level\n"
           "                  the whole record dwells at (for excerpts); or a level in mV (0:\n"
           "                  the deviation itself)\n"
           "  --episodes ANN  write the ST episodes to RECORD.ANN (RECORD as given, from the\n"
           "                  current folder: -r sub/100 writes sub/100.ANN)\n"
           "  --reference-episodes ANN\n"
           "                  draw the ST episodes of RECORD.ANN (found as -a finds its file)\n"
           "                  in the picture, beneath those found (needs --svg)\n"
           "  --fiducials F   with several signals, where each beat's QRS onset and J point\n"
           "                  come from: joint (default), once from all signals together;\n"
           "                  per-signal, each signal's from its own average beat\n"
           "  -h, --help      this text\n"
           "TIME: [[h:]m:]s (seconds may have a fraction), sN (sample N), e (the end of the "
           "record).\n"
           "The log: a header line, then one line a beat with its J and ST points, their\n"
           "amplitudes, the deviation and the verdict (elevation, depression, above-4mm,\n"
           "none, unmeasured). Warnings go to standard error when beats lie past the\n"
           "record's end or more than a tenth of them are unmeasured.\n"
           "Exit status: 0 a complete log (unmeasured beats included), 1 a mistake on the\n"
           "command line (also an empty stretch), 2 the record or the beats cannot be read,\n"
           "or an output cannot be written.\n";
}

}  // namespace stlog
