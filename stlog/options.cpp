// Parsing stlog's options. Numbers are read as plain decimals whatever the
// locale, times are checked for syntax here so that a typing mistake is a
// usage error before any file is opened.
#include "stlog/options.h"

#include "record/emptyStretch.h"
#include "common/messageText.h"
#include "numbers/decimalText.h"
#include "record/timeString.h"

#include <cmath>
#include <limits>

namespace stlog {

namespace {

using common::failure;
using common::success;

struct SettingOption {
    const char* name;
    // The two thresholds were first -u and -o (the screener's uniesienie and
    // obnizenie); -o is beatfile's output file, so they got names of their
    // own. The old spellings are still read, and the messages keep them.
    const char* oldName;
    double stana::STAnaConfig::*field;

    const char* messageName() const { return oldName != nullptr ? oldName : name; }
    bool isSpelled(const std::string& argument) const {
        return argument == name || (oldName != nullptr && argument == oldName);
    }
};

constexpr SettingOption settingOptions[] = {
    {"--elevation", "-u", &stana::STAnaConfig::uniesienie},
    {"--depression", "-o", &stana::STAnaConfig::obnizenie},
    {"--slope", nullptr, &stana::STAnaConfig::nachylenie},
    {"--hr", nullptr, &stana::STAnaConfig::HR},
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

bool isOption(const std::string& argument) { return argument.size() >= 2 && argument[0] == '-'; }

}  // namespace

common::Result<Options> parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool recordGiven = false;
    bool given[std::size(settingOptions)] = {};
    bool averageGiven = false;
    bool referenceGiven = false;
    bool fiducialsGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        bool isSetting = false;
        for (std::size_t s = 0; s < std::size(settingOptions); ++s) {
            if (!settingOptions[s].isSpelled(argument)) continue;
            isSetting = true;
            const auto text = value();
            if (!text) return failure(argument + " needs a number");
            const std::optional<double> number = numbers::readDecimal(*text);
            if (!number)
                return failure(argument + ": \"" + record::quotable(*text) + "\" is not a number");
            options.settings.*settingOptions[s].field = *number;
            given[s] = true;
        }
        if (isSetting) continue;

        if (argument == "--method") {
            const auto text = value();
            if (text && *text == "stana")
                options.method = Method::stana;
            else if (text && *text == "adaptive")
                options.method = Method::adaptive;
            else
                return failure("--method needs stana or adaptive");
        } else if (argument == "-s" || argument == "--episodes") {
            const auto text = value();
            if (!text || text->empty()) return failure(argument + " needs a value");
            if (argument == "-s")
                options.signal = *text;
            else
                options.episodesAnnotator = *text;
        } else if (argument == "--reference-episodes") {
            const auto text = value();
            if (!text || text->empty()) return failure(argument + " needs a value");
            options.referenceEpisodesAnnotator = *text;
        } else if (argument == "--reference") {
            const auto text = value();
            const std::optional<double> number = text ? numbers::readDecimal(*text) : std::nullopt;
            if (text && *text == "start") {
                options.reference = ReferenceLevel::start;
            } else if (text && *text == "record") {
                options.reference = ReferenceLevel::wholeRecord;
            } else if (number && std::isfinite(*number)) {
                options.reference = ReferenceLevel::given;
                options.referenceMillivolts = *number;
            } else {
                return failure("--reference needs start, record or a level in mV");
            }
            referenceGiven = true;
        } else if (argument == "--fiducials") {
            const auto text = value();
            if (text && *text == "joint")
                options.fiducials = stmeasure::FiducialRule::joint;
            else if (text && *text == "per-signal")
                options.fiducials = stmeasure::FiducialRule::perSignal;
            else
                return failure("--fiducials needs joint or per-signal");
            fiducialsGiven = true;
        } else if (argument == "--st-offset") {
            const auto text = value();
            if (!text) return failure(argument + " needs a number");
            const std::optional<double> number = numbers::readDecimal(*text);
            if (!number || !std::isfinite(*number) || *number < 0)
                return failure(argument + ": \"" + record::quotable(*text) +
                               "\" is not a duration in ms");
            // Further on, the ST point of every beat would lie past the average
            // beat: nothing would be measured, and the run would look like a
            // record whose beats could not be.
            if (*number > maxStOffsetMilliseconds)
                return failure(argument + ": " + record::quotable(*text) +
                               " ms puts the ST point past the average beat, which ends " +
                               std::to_string(static_cast<int>(maxStOffsetMilliseconds)) +
                               " ms after the QRS's fiducial point (at most " +
                               std::to_string(static_cast<int>(maxStOffsetMilliseconds)) + " ms)");
            options.stOffsetMilliseconds = *number;
        } else if (argument == "--average") {
            const auto text = value();
            const std::optional<std::int64_t> count =
                text ? numbers::readInteger64(*text) : std::nullopt;
            if (!count || *count < 1 || *count > maxAverageBeats)
                return failure("--average needs a count of beats from 1 to " +
                               std::to_string(maxAverageBeats));
            options.averageBeats = static_cast<std::size_t>(*count);
            averageGiven = true;
        } else if (argument == "-r" || argument == "-q" || argument == "-a" ||
                   argument == "--csv" || argument == "--svg") {
            const auto text = value();
            if (!text || text->empty()) return failure(argument + " needs a value");
            if (argument == "-r") {
                options.recordName = *text;
                recordGiven = true;
            } else if (argument == "-q" || argument == "-a") {
                (argument == "-q" ? options.beatFile : options.annotator) = *text;
            } else {
                (argument == "--csv" ? options.csvPath : options.svgPath) = *text;
            }
        } else if (argument == "-f" || argument == "-t") {
            const auto time = value();
            if (!time) return failure(argument + " needs a time");
            if (const auto syntax = record::parseTimeSpec(*time); !syntax)
                return failure(syntax.error);
            (argument == "-f" ? options.fromTime : options.toTime) = *time;
        } else if (argument == "--strips") {
            const auto text = value();
            const std::optional<std::int64_t> count =
                text ? numbers::readInteger64(*text) : std::nullopt;
            if (!count || *count < 0) return failure("--strips needs a count of 0 or more");
            options.maxStrips = static_cast<std::size_t>(*count);
        } else if (argument == "--round") {
            options.csvNumbers = CsvNumbers::rounded;
        } else if (argument == "-h" || argument == "--help") {
            options.helpWanted = true;
            return success(std::move(options));
        } else if (isOption(argument)) {
            return failure("unknown option " + argument);
        } else {
            return failure("unexpected argument \"" + record::quotable(argument) + "\"");
        }
    }
    if (!recordGiven) return failure("no record given (-r RECORD)");
    if (const auto empty = record::emptyStretchError(options.fromTime, options.toTime))
        return failure(*empty);
    if (options.beatFile.has_value() == options.annotator.has_value())
        return failure("give the beats as a beat file (-q FILE) or as an annotator (-a ANNOTATOR)");
    const bool adaptive = options.method == Method::adaptive;
    for (std::size_t s = 0; s < std::size(settingOptions); ++s) {
        const bool optional =
            settingOptions[s].field == &stana::STAnaConfig::nachylenie || adaptive;
        if (!given[s] && !optional)
            return failure(std::string("no ") + settingOptions[s].messageName() + " given");
    }
    if (!adaptive && (options.episodesAnnotator || options.stOffsetMilliseconds || referenceGiven ||
                      averageGiven || fiducialsGiven))
        return failure(
            "--episodes, --st-offset, --average, --reference and --fiducials need --method "
            "adaptive");
    if (options.referenceEpisodesAnnotator && !adaptive)
        return failure("--reference-episodes needs --method adaptive");
    // Drawn beside the method's episodes in the picture, and nowhere else.
    if (options.referenceEpisodesAnnotator && !options.svgPath)
        return failure("--reference-episodes is drawn in the picture: it needs --svg FILE");
    if (!adaptive && options.signal.find(',') != std::string::npos)
        return failure("several signals (-s " + record::quotable(options.signal) +
                       ") need --method adaptive");
    if (adaptive) {
        if (!given[0]) options.settings.uniesienie = adaptiveDefaultThresholdMillivolts;
        if (!given[1]) options.settings.obnizenie = adaptiveDefaultThresholdMillivolts;
        // An episode is a change of at least this much: a threshold of 0 or
        // below would make every beat one (stana's own method takes what the
        // operator types, as stana does).
        for (std::size_t s = 0; s < 2; ++s) {
            if (!(options.settings.*settingOptions[s].field > 0))
                return failure(std::string(settingOptions[s].messageName()) +
                               " needs a threshold above 0 mV with --method adaptive");
        }
        options.heartRateGiven = given[3];
        if (options.heartRateGiven && !(options.settings.HR >= minHeartRatePerMinute &&
                                        options.settings.HR <= maxHeartRatePerMinute))
            return failure("--hr needs a heart rate from " +
                           std::to_string(static_cast<int>(minHeartRatePerMinute)) + " to " +
                           std::to_string(static_cast<int>(maxHeartRatePerMinute)) +
                           " a minute with --method adaptive");
    }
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
