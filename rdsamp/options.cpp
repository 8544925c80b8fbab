// Parsing rdsamp's options; TIME and INTERVAL values are checked for syntax
// here so that a typing mistake is a usage error.
#include "rdsamp/options.h"

#include "common/messageText.h"
#include "record/recordClock.h"
#include "record/timeString.h"

#include <string_view>

namespace rdsamp {
namespace {

bool isOption(std::string_view arg) { return arg.size() >= 2 && arg[0] == '-'; }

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

}  // namespace

common::Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options options;
    bool recordGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The value after an option that takes one, whatever it looks like.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "-r") {
            const auto name = value();
            if (!name || name->empty()) return failure("-r needs a record name");
            options.recordName = *name;
            recordGiven = true;
        } else if (arg == "-f" || arg == "-t" || arg == "-l") {
            const auto time = value();
            if (!time)
                return failure(std::string(arg) +
                               (arg == "-l" ? " needs an interval" : " needs a time"));
            // A time of day needs the record's clock: only its form is checked here.
            if (arg != "-l" && record::isBracketedTime(*time)) {
                if (const auto syntax = record::parseBracketedTime(*time); !syntax)
                    return failure(syntax.error);
            } else if (const auto syntax = record::parseTimeSpec(*time); !syntax) {
                return failure(syntax.error);
            }
            (arg == "-f"   ? options.fromTime
             : arg == "-t" ? options.toTime
                           : options.lengthInterval) = *time;
        } else if (arg == "-s") {
            options.signals.clear();
            while (i + 1 < args.size() && !isOption(args[i + 1]))
                options.signals.push_back(args[++i]);
            if (options.signals.empty()) return failure("-s needs at least one signal");
        } else if (arg.size() >= 2 && (arg.substr(0, 2) == "-p" || arg.substr(0, 2) == "-P") &&
                   timeFormatOf(arg.substr(2))) {
            options.units = arg[1] == 'p' ? OutputUnits::physical : OutputUnits::physicalMoreDigits;
            options.timeFormat = *timeFormatOf(arg.substr(2));
        } else if (arg == "-c") {
            options.csv = true;
        } else if (arg == "-v") {
            options.headings = true;
        } else if (arg == "-S") {
            const auto signal = value();
            if (!signal || signal->empty()) return failure("-S needs a signal");
            options.startSignal = *signal;
        } else if (arg == "-H") {
            options.highResolution = true;
        } else if (arg == "-h" || arg == "--help") {
            options.helpWanted = true;
            return common::success(std::move(options));
        } else if (isOption(arg)) {
            return failure("unknown option " + record::printable(arg));
        } else {
            return failure("unexpected argument \"" + record::printable(arg) + "\"");
        }
    }
    if (!recordGiven) return failure("no record given (-r RECORD)");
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
