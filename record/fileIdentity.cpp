// std::filesystem::equivalent compares the device and file number on POSIX
// and the volume and file index on Windows: the one test that holds for hard
// links, links and paths spelled differently alike.
#include "record/fileIdentity.h"

#include "record/pathSyntax.h"
#include "record/recordSearch.h"

#include <filesystem>
#include <system_error>

namespace record {

std::vector<std::string> recordFiles(const OpenedRecord& record) {
    std::vector<std::string> files{record.headerPath};
    for (const SignalSpec& signal : record.header.signals) {
        if (signal.fileName.empty()) continue;
        files.push_back(platform::isAbsolutePath(signal.fileName)
                            ? signal.fileName
                            : joinPath(record.signalFolder, signal.fileName));
    }
    return files;
}

std::optional<std::string> sameFileAs(const std::string& output,
                                      const std::vector<std::string>& inputs) {
    namespace fs = std::filesystem;
    const fs::path target = fs::u8path(output);
    for (const std::string& input : inputs) {
        std::error_code error;  // a missing file is no input's, whichever is missing
        if (fs::equivalent(target, fs::u8path(input), error) && !error) return input;
    }
    return std::nullopt;
}

std::optional<std::string> outputIsInput(const std::string& what, const std::string& output,
                                         const std::vector<std::string>& inputs) {
    const std::optional<std::string> input = sameFileAs(output, inputs);
    if (!input) return std::nullopt;
    return what + " " + output + " is " + *input + ", an input of this run: choose another output";
}

}  // namespace record
