// stlog: logs every beat of a record as stana measures and judges it, as CSV,
// or as the adaptive method measures it, and draws the ST deviation over the
// record as an SVG picture.
#include "common/exitStatus.h"
#include "common/toolFailure.h"
#include "record/byteFile.h"
#include "record/recordSearch.h"
#include "stlog/logRun.h"
#include "stlog/options.h"
#include "stlog/streamedOutput.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* toolName = "stlog";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const common::Result<stlog::Options> options = stlog::parseOptions(arguments);
    if (!options)
        return common::reportFailure(toolName, options.error + " (stlog -h shows the options)",
                                     common::usageErrorStatus);
    if (options->helpWanted) {
        std::fputs(stlog::usageText().c_str(), stdout);
        return common::successStatus;
    }
    const auto fail = [](const std::string& message) {
        return common::reportFailure(toolName, message, common::dataErrorStatus);
    };
    const std::vector<std::string> searchFolders = record::searchFoldersFromEnvironment();
    if (const common::Status apart = stlog::checkOutputsAreNoInputs(*options, searchFolders);
        !apart)
        return common::reportFailure(toolName, common::failureOf(apart));
    common::Result<std::unique_ptr<stlog::StreamedOutput>> csv =
        stlog::StreamedOutput::open(options->csvPath);
    if (!csv) return fail(csv.error);
    const common::Result<stlog::LogOutcome> outcome = stlog::runLog(*options, searchFolders, **csv);
    // An empty stretch that only the record shows is still a usage error.
    if (!outcome) return common::reportFailure(toolName, common::failureOf(outcome));
    if (const std::string failed = (*csv)->finish(); !failed.empty()) return fail(failed);
    if (!outcome->pictures.empty()) {
        // Written in its parts, never joined: a day's picture is megabytes.
        common::Result<std::unique_ptr<stlog::StreamedOutput>> svg =
            stlog::StreamedOutput::open(options->svgPath);
        if (!svg) return fail(svg.error);
        stlog::StreamedOutput& file = **svg;
        const std::string unwritten =
            stlog::writePictures(outcome->pictures,
                                 [&file](std::string_view part) { return file.write(part); });
        if (!unwritten.empty()) return fail(unwritten);
        if (const std::string failed = (*svg)->finish(); !failed.empty()) return fail(failed);
    }
    if (outcome->episodes) {
        const common::Status written =
            record::writeWholeFile(outcome->episodes->path, outcome->episodes->bytes);
        if (!written) return fail(written.error);
    }
    // After the outputs, so that a failure stays the one line on stderr.
    for (const std::string& warning : outcome->warnings) common::reportLine(toolName, warning);
    return common::successStatus;
}
