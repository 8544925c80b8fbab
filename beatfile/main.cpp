// beatfile: makes the beat file that stana reads from a record and its beat
// annotations.
#include "beatfile/beatFileMaker.h"
#include "beatfile/options.h"
#include "common/exitStatus.h"
#include "common/toolFailure.h"
#include "record/byteFile.h"
#include "record/recordSearch.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* toolName = "beatfile";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const common::Result<beatfile::Options> options = beatfile::parseOptions(arguments);
    if (!options) return common::reportFailure(toolName, options.error, common::usageErrorStatus);
    if (options->helpWanted) {
        std::printf("%s\n", beatfile::helpText);
        return common::successStatus;
    }
    const beatfile::BeatSource source{options->recordName, options->annotator, options->fromTime,
                                      options->toTime};
    const common::Result<beatfile::BeatFileOutput> output =
        beatfile::makeBeatFileWithWarnings(source, record::searchFoldersFromEnvironment());
    // An empty stretch that only the record shows is still a usage error.
    if (!output) return common::reportFailure(toolName, common::failureOf(output));
    for (const std::string& warning : output->warnings) common::reportLine(toolName, warning);
    const std::string& text = output->text;
    if (options->outputPath) {
        const common::Status written = record::writeWholeFile(*options->outputPath, text);
        if (!written)
            return common::reportFailure(toolName, written.error, common::dataErrorStatus);
        return common::successStatus;
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return common::reportFailure(toolName, "cannot write the output", common::dataErrorStatus);
    return common::successStatus;
}
