// Reads beatfile's command line.
#include "beatfile/options.h"

namespace beatfile {

namespace {

std::optional<std::string>* slotFor(Options& options, const std::string& flag) {
    if (flag == "-f") return &options.fromTime;
    if (flag == "-t") return &options.toTime;
    if (flag == "-o") return &options.outputPath;
    return nullptr;
}

}  // namespace

record::Result<Options> parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    std::optional<std::string> recordName;
    std::optional<std::string> annotator;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (flag == "-h") {
            options.helpWanted = true;
            continue;
        }
        std::optional<std::string>* slot = flag == "-r"   ? &recordName
                                           : flag == "-a" ? &annotator
                                                          : slotFor(options, flag);
        if (slot == nullptr) return record::failure("unknown option \"" + flag + "\"; " + usageText);
        if (i + 1 == arguments.size()) return record::failure(flag + " needs a value; " + usageText);
        if (slot->has_value()) return record::failure(flag + " given twice");
        const std::string& value = arguments[++i];
        if (value.empty()) return record::failure(flag + " needs a value; " + usageText);
        *slot = value;
    }
    if (options.helpWanted) return record::success(std::move(options));
    if (!recordName) return record::failure(std::string("no record given (-r); ") + usageText);
    if (!annotator) return record::failure(std::string("no annotator given (-a); ") + usageText);
    options.recordName = *recordName;
    options.annotator = *annotator;
    return record::success(std::move(options));
}

}  // namespace beatfile
