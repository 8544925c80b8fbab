// Parsing stlog's options. Numbers are read as plain decimals whatever the
// locale, times are checked for syntax here so that a typing mistake is a
// usage error before any file is opened.
#include "stlog/options.h"

#include "record/emptyStretch.h"
#include "record/numberText.h"
#include "record/timeString.h"

#include <limits>

namespace stlog {

namespace {

using record::failure;
using record::success;

struct SettingOption {
    const char* name;
    double stana::STAnaConfig::*field;
};

constexpr SettingOption settingOptions[] = {
    {"-u", &stana::STAnaConfig::uniesienie},
    {"-o", &stana::STAnaConfig::obnizenie},
    {"--slope", &stana::STAnaConfig::nachylenie},
    {"--hr", &stana::STAnaConfig::HR},
};

bool isOption(const std::string& argument) { return argument.size() >= 2 && argument[0] == '-'; }

}  // namespace

record::Result<Options> parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool recordGiven = false;
    bool given[std::size(settingOptions)] = {};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        bool isSetting = false;
        for (std::size_t s = 0; s < std::size(settingOptions); ++s) {
            if (argument != settingOptions[s].name) continue;
            isSetting = true;
            const auto text = value();
            if (!text) return failure(argument + " needs a number");
            const std::optional<double> number = record::readDecimal(*text);
            if (!number)
                return failure(argument + ": \"" + record::quotable(*text) + "\" is not a number");
            options.settings.*settingOptions[s].field = *number;
            given[s] = true;
        }
        if (isSetting) continue;

        if (argument == "-r" || argument == "-q" || argument == "-a" || argument == "--csv" ||
            argument == "--svg") {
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
                text ? record::readInteger64(*text) : std::nullopt;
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
    for (std::size_t s = 0; s < std::size(settingOptions); ++s) {
        const bool optional = settingOptions[s].field == &stana::STAnaConfig::nachylenie;
        if (!given[s] && !optional)
            return failure(std::string("no ") + settingOptions[s].name + " given");
    }
    return success(std::move(options));
}

std::string usageText() {
    return "usage: stlog -r RECORD (-q BEATFILE | -a ANNOTATOR) -u MV -o MV --hr BPM [options]\n"
           "Logs every beat as stana measures and judges it: a CSV line a beat, and a picture\n"
           "of the ST deviation over the record.\n"
           "  -r RECORD       record to read; RECORD.hea is searched in the folders of $WFDB\n"
           "  -q BEATFILE     beats from a beat file as stana reads it (six numbers a beat)\n"
           "  -a ANNOTATOR    beats that beatfile makes from the annotations RECORD.ANNOTATOR\n"
           "  -u MV           elevation threshold (stana's uniesienie), mV\n"
           "  -o MV           depression threshold (stana's obnizenie), mV\n"
           "  --slope TG      slope threshold (stana's nachylenie); carried, read by no rule\n"
           "  --hr BPM        heart rate; 0 selects the fixed timing of the J and ST points\n"
           "  -f TIME         only beats from this time on\n"
           "  -t TIME         only beats before this time\n"
           "  --csv FILE      write the log to FILE (default: standard output)\n"
           "  --svg FILE      write the picture to FILE\n"
           "  --strips N      draw at most N strips (default 24): the most extreme beat of\n"
           "                  each kind, spread over the record\n"
           "  --round         log times in whole ms and levels in whole uV, for reading by\n"
           "                  eye (default: the exact values, seconds and mV)\n"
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
