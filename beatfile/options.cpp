// Reads beatfile's command line.
#include "beatfile/options.h"

#include "common/optionReader.h"
#include "record/emptyStretch.h"
#include "record/timeString.h"

namespace beatfile {

namespace {

using common::failure;

// The options, in the order of the table below.
enum Given : std::size_t { recordName, annotator, fromTime, toTime, outputPath };

// Rows stand in the order of Given, whose enumerators index the values read through this table; a
// row moved or inserted here without the same change there would hand one option's value to
// another.
const common::OptionTable optionTable = {{{"-r"}, {"-a"}, {"-f"}, {"-t"}, {"-o"}}, {}, false};

}  // namespace

common::Result<Options> parseOptions(const std::vector<std::string>& arguments) {
    const common::Result<common::GivenOptions> read = common::readOptions(arguments, optionTable);
    if (!read) return common::failureOf(read);
    std::vector<std::optional<std::string>> given;
    for (const common::GivenOption& option : read->options) given.push_back(option.value());
    Options options;
    options.helpWanted = read->helpWanted;
    // Returns before the checks for -r and -a, so that -h alone succeeds, with the other fields
    // left at their defaults.
    if (options.helpWanted) return common::success(std::move(options));
    if (!given[recordName]) return common::missingOption("record", "-r RECORD");
    if (!given[annotator]) return common::missingOption("annotator", "-a ANNOTATOR");
    // A time's syntax needs no record: a typing mistake is a usage error.
    for (const auto& time : {given[fromTime], given[toTime]}) {
        if (!time) continue;
        // Only the syntax is checked here: the parsed time is dropped, and Options carries the
        // text on.
        if (const auto syntax = record::parseTimeSpec(*time); !syntax) return failure(syntax.error);
    }
    // Comes after the loop, so any time given has already parsed.
    if (const auto empty = record::emptyStretchError(given[fromTime], given[toTime]))
        return failure(*empty);
    // The checks above guarantee that -r and -a hold values; given is moved from here on, so
    // further checks of it belong before this line.
    options.recordName = std::move(*given[recordName]);
    options.annotator = std::move(*given[annotator]);
    options.fromTime = std::move(given[fromTime]);
    options.toTime = std::move(given[toTime]);
    options.outputPath = std::move(given[outputPath]);
    return common::success(std::move(options));
}

}  // namespace beatfile
