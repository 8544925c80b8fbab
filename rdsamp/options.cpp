// Parsing rdsamp's options; TIME and INTERVAL values are checked for syntax
// here so that a typing mistake is a usage error.
#include "rdsamp/options.h"

#include "common/optionReader.h"
#include "record/recordClock.h"
#include "record/timeString.h"

#include <string_view>

namespace rdsamp {
namespace {

// The letter after -p or -P; none for one that names no time format.
std::optional<TimeFormat> timeFormatOf(std::string_view letters) {
    if (letters.empty() || letters == "s") return TimeFormat::seconds;
    if (letters == "m") return TimeFormat::minutes;
    if (letters == "h") return TimeFormat::hours;
    if (letters == "e") return TimeFormat::elapsed;
    if (letters == "d") return TimeFormat::timeAndDate;
    if (letters == "S") return TimeFormat::sampleIntervals;
    return std::nullopt;
}

using common::failure;

// The options, in the order of optionTable's; -p and -P with each time format
// come last, as physicalForms lists them.
enum Given : std::size_t {
    recordName,
    fromTime,
    toTime,
    lengthInterval,
    signals,
    startSignal,
    csv,
    headings,
    highResolution,
    firstPhysical,
};

// -p[FORMAT] and -P[FORMAT]: the units and the time format in one switch.
constexpr const char* physicalForms[] = {"-p", "-ps", "-pm", "-ph", "-pe", "-pd", "-pS",
                                         "-P", "-Ps", "-Pm", "-Ph", "-Pe", "-Pd", "-PS"};

common::OptionTable optionTable() {
    using common::OptionValues;
    common::OptionTable table;
    table.options = {{"-r"},
                     {"-f"},
                     {"-t"},
                     {"-l"},
                     {"-s", OptionValues::words},
                     {"-S"},
                     {"-c", OptionValues::none, true},
                     {"-v", OptionValues::none, true},
                     {"-H", OptionValues::none, true}};
    table.exclusive.emplace_back();
    for (const char* form : physicalForms) {
        table.options.push_back({form, OptionValues::none, true});
        table.exclusive.back().push_back(form);
    }
    return table;
}

}  // namespace

common::Result<Options> parseOptions(const std::vector<std::string>& args) {
    const common::Result<common::GivenOptions> read = common::readOptions(args, optionTable());
    if (!read) return common::failureOf(read);
    Options options;
    options.helpWanted = read->helpWanted;
    if (options.helpWanted) return common::success(std::move(options));
    const std::vector<common::GivenOption>& given = read->options;
    if (!given[recordName].given) return common::missingOption("record", "-r RECORD");
    options.recordName = *given[recordName].value();
    for (const Given time : {fromTime, toTime, lengthInterval}) {
        const std::optional<std::string> text = given[time].value();
        if (!text) continue;
        // A time of day needs the record's clock: only its form is checked here.
        if (time != lengthInterval && record::isBracketedTime(*text)) {
            if (const auto syntax = record::parseBracketedTime(*text); !syntax)
                return failure(syntax.error);
        } else if (const auto syntax = record::parseTimeSpec(*text); !syntax) {
            return failure(syntax.error);
        }
        (time == fromTime ? options.fromTime
         : time == toTime ? options.toTime
                          : options.lengthInterval) = *text;
    }
    options.signals = given[signals].values;
    options.startSignal = given[startSignal].value();
    options.csv = given[csv].given;
    options.headings = given[headings].given;
    options.highResolution = given[highResolution].given;
    for (std::size_t f = 0; f < std::size(physicalForms); ++f) {
        if (!given[firstPhysical + f].given) continue;
        options.units =
            physicalForms[f][1] == 'p' ? OutputUnits::physical : OutputUnits::physicalMoreDigits;
        options.timeFormat = *timeFormatOf(std::string_view(physicalForms[f]).substr(2));
    }
    return common::success(std::move(options));
}

std::string usageText() {
    return "usage: rdsamp -r RECORD [options]\n"
           "Prints samples of a WFDB record, one line per sample.\n"
           "  -r RECORD      record to read; RECORD.hea is searched in the folders of $WFDB\n"
           "  -f TIME        start at this time (default: the start of the record)\n"
           "  -t TIME        stop before this time (default: the end of the record)\n"
           "  -l INTERVAL    print at most this much (with -t, the earlier end wins)\n"
           "  -s SIGNAL ...  signals to print, by number from 0 or by description\n"
           "  -S SIGNAL      begin at the first valid sample of SIGNAL at or after -f\n"
           "  -p[FORMAT]     physical units; FORMAT tells the time: s elapsed seconds\n"
           "                 (default), m minutes, h hours, e h:mm:ss.mmm, d time of day\n"
           "                 and date, S sample number\n"
           "  -P[FORMAT]     physical units with more digits\n"
           "  -c             comma-separated values\n"
           "  -v             column headings first (signal names, and units with -p/-P)\n"
           "  -H             high resolution: a line for each sample of the fastest signal\n"
           "                 (default: a line per frame, each signal's mean in the frame)\n"
           "  -h, --help     this text\n"
           "TIME and INTERVAL: [[h:]m:]s (seconds may have a fraction), sN (sample N),\n"
           "e (the end of the record). Sample numbers count frames, under -H samples.\n"
           "TIME may be a time of day in brackets, [hh:mm:ss] or [hh:mm:ss dd/mm/yyyy],\n"
           "where the header gives a base time (and date).\n"
           "One line a sample, fields separated by tabs: the sample number and raw values,\n"
           "or with -p / -P the time and values in physical units (mV).\n"
           "$WFDB: folders separated by blanks or ':' (';' on Windows); unset, the current\n"
           "folder. The signal formats and record layouts: docs/rdsamp.md.\n"
           "Exit status: 0 done (also for an empty window), 1 a mistake on the command\n"
           "line, 2 the record cannot be read as asked.\n";
}

}  // namespace rdsamp
