// stlog: logs every beat of a record as stana measures and judges it, as CSV,
// or as the adaptive method measures it, and draws the ST deviation over the
// record as an SVG picture.
#include "common/exitStatus.h"
#include "common/toolFailure.h"
#include "files/byteFile.h"
#include "files/fileReplacement.h"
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
    if (!options) return common::reportUsageError(toolName, options.error);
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
    // Every output is written out beside its file before any replaces one:
    // a picture or episodes that cannot be written leave the old log too.
    if (const common::Status done = (*csv)->complete(); !done) return fail(done.error);
    std::unique_ptr<stlog::StreamedOutput> svg;
    if (!outcome->pictures.empty()) {
        // Written in its parts, never joined: a day's picture is megabytes.
        common::Result<std::unique_ptr<stlog::StreamedOutput>> opened =
            stlog::StreamedOutput::open(options->svgPath);
        if (!opened) return fail(opened.error);
        svg = std::move(*opened);
        stlog::StreamedOutput& file = *svg;
        const common::Status drawn =
            stlog::writePictures(outcome->pictures,
                                 [&file](std::string_view part) { return file.write(part); });
        if (!drawn) return fail(drawn.error);
        if (const common::Status done = svg->complete(); !done) return fail(done.error);
    }
    std::optional<files::FileReplacement> episodes;
    if (outcome->episodes) {
        episodes.emplace(outcome->episodes->path);
        episodes->write(outcome->episodes->bytes);
        if (const common::Status written = episodes->complete(); !written)
            return fail(written.error);
    }
    if (const common::Status placed = (*csv)->commit(); !placed) return fail(placed.error);
    if (svg)
        if (const common::Status placed = svg->commit(); !placed) return fail(placed.error);
    if (episodes)
        if (const common::Status placed = episodes->commit(); !placed) return fail(placed.error);
    // After the outputs, so that a failure stays the one line on stderr.
    for (const std::string& warning : outcome->warnings) common::reportLine(toolName, warning);
    return common::successStatus;
}
