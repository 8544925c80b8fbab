// Reads beatfile's command line.
#include "beatfile/options.h"

#include "record/emptyStretch.h"
#include "record/numberText.h"
#include "record/timeString.h"

namespace beatfile {

namespace {

using common::failure;

struct GivenValues {
    std::optional<std::string> recordName;
    std::optional<std::string> annotator;
    std::optional<std::string> fromTime;
    std::optional<std::string> toTime;
    std::optional<std::string> outputPath;
};

std::optional<std::string>* slotFor(GivenValues& given, const std::string& flag) {
    if (flag == "-r") return &given.recordName;
    if (flag == "-a") return &given.annotator;
    if (flag == "-f") return &given.fromTime;
    if (flag == "-t") return &given.toTime;
    if (flag == "-o") return &given.outputPath;
    return nullptr;
}

}  // namespace

common::Result<Options> parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    GivenValues given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (flag == "-h" || flag == "--help") {
            options.helpWanted = true;
            continue;
        }
        std::optional<std::string>* slot = slotFor(given, flag);
        if (slot == nullptr)
            return failure("unknown option \"" + record::quotable(flag) + "\"; " + usageText);
        if (i + 1 == arguments.size() || arguments[i + 1].empty())
            return failure(flag + " needs a value; " + usageText);
        if (slot->has_value()) return failure(flag + " given twice");
        *slot = arguments[++i];
    }
    if (options.helpWanted) return common::success(std::move(options));
    if (!given.recordName) return failure(std::string("no record given (-r); ") + usageText);
    if (!given.annotator) return failure(std::string("no annotator given (-a); ") + usageText);
    // A time's syntax needs no record: a typing mistake is a usage error.
    for (const auto& time : {given.fromTime, given.toTime}) {
        if (!time) continue;
        if (const auto syntax = record::parseTimeSpec(*time); !syntax) return failure(syntax.error);
    }
    if (const auto empty = record::emptyStretchError(given.fromTime, given.toTime)) return failure(*empty);
    options.recordName = std::move(*given.recordName);
    options.annotator = std::move(*given.annotator);
    options.fromTime = std::move(given.fromTime);
    options.toTime = std::move(given.toTime);
    options.outputPath = std::move(given.outputPath);
    return common::success(std::move(options));
}

}  // namespace beatfile
