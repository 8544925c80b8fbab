// Parsing rdsamp's options; TIME and INTERVAL values are checked for syntax
// here so that a typing mistake is a usage error.
#include "rdsamp/options.h"

#include "record/numberText.h"
#include "record/timeString.h"

#include <string_view>

namespace rdsamp {
namespace {

bool isOption(std::string_view arg) { return arg.size() >= 2 && arg[0] == '-'; }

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
            if (const auto syntax = record::parseTimeSpec(*time); !syntax)
                return failure(syntax.error);
            (arg == "-f"   ? options.fromTime
             : arg == "-t" ? options.toTime
                           : options.lengthInterval) = *time;
        } else if (arg == "-s") {
            options.signals.clear();
            while (i + 1 < args.size() && !isOption(args[i + 1]))
                options.signals.push_back(args[++i]);
            if (options.signals.empty()) return failure("-s needs at least one signal");
        } else if (arg == "-p") {
            options.units = OutputUnits::physical;
        } else if (arg == "-P") {
            options.units = OutputUnits::physicalMoreDigits;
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
           "  -p             physical units, times in seconds\n"
           "  -P             physical units with more digits\n"
           "  -H             high resolution: a line for each sample of the fastest signal\n"
           "                 (default: a line per frame, each signal's mean in the frame)\n"
           "  -h, --help     this text\n"
           "TIME and INTERVAL: [[h:]m:]s (seconds may have a fraction), sN (sample N),\n"
           "e (the end of the record). Sample numbers count frames, under -H samples.\n"
           "One line a sample, fields separated by tabs: the sample number and raw values,\n"
           "or with -p / -P the time in seconds and values in physical units (mV).\n"
           "$WFDB: folders separated by blanks or ':' (';' on Windows); unset, the current\n"
           "folder. The signal formats and record layouts: docs/rdsamp.md.\n"
           "Exit status: 0 done (also for an empty window), 1 a mistake on the command\n"
           "line, 2 the record cannot be read as asked.\n";
}

}  // namespace rdsamp
