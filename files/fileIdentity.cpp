// std::filesystem::equivalent compares the device and file number on POSIX
// and the volume and file index on Windows: the one test that holds for hard
// links, links and paths spelled differently alike.
#include "files/fileIdentity.h"

#include <filesystem>
#include <system_error>

namespace files {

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

}  // namespace files
