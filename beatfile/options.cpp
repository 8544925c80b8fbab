// Reads beatfile's command line.
#include "beatfile/options.h"

#include "record/emptyStretch.h"
#include "record/timeString.h"
#include "common/valueOptions.h"

namespace beatfile {

namespace {

using common::failure;

// The order of the values that readValueOptions gives.
enum Given : std::size_t { recordName, annotator, fromTime, toTime, outputPath };

}  // namespace

common::Result<Options> parseOptions(const std::vector<std::string>& arguments) {
    common::Result<record::GivenValues> read =
        record::readValueOptions(arguments, {{"-r"}, {"-a"}, {"-f"}, {"-t"}, {"-o"}}, usageText);
    if (!read) return failure(read.error);
    std::vector<std::optional<std::string>>& given = read->values;
    Options options;
    options.helpWanted = read->helpWanted;
    if (options.helpWanted) return common::success(std::move(options));
    if (!given[recordName]) return failure(std::string("no record given (-r); ") + usageText);
    if (!given[annotator]) return failure(std::string("no annotator given (-a); ") + usageText);
    // A time's syntax needs no record: a typing mistake is a usage error.
    for (const auto& time : {given[fromTime], given[toTime]}) {
        if (!time) continue;
        if (const auto syntax = record::parseTimeSpec(*time); !syntax) return failure(syntax.error);
    }
    if (const auto empty = record::emptyStretchError(given[fromTime], given[toTime]))
        return failure(*empty);
    options.recordName = std::move(*given[recordName]);
    options.annotator = std::move(*given[annotator]);
    options.fromTime = std::move(given[fromTime]);
    options.toTime = std::move(given[toTime]);
    options.outputPath = std::move(given[outputPath]);
    return common::success(std::move(options));
}

}  // namespace beatfile
