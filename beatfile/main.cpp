// beatfile: makes the beat file that stana reads from a record and its beat
// annotations.
#include "beatfile/beatFileMaker.h"
#include "beatfile/options.h"
#include "record/byteFile.h"
#include "record/emptyStretch.h"
#include "record/recordSearch.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const record::Result<beatfile::Options> options = beatfile::parseOptions(arguments);
    if (!options) {
        std::fprintf(stderr, "beatfile: %s\n", options.error.c_str());
        return beatfile::usageErrorStatus;
    }
    if (options->helpWanted) {
        std::printf("%s\n", beatfile::helpText);
        return beatfile::successStatus;
    }
    const beatfile::BeatSource source{options->recordName, options->annotator, options->fromTime,
                                      options->toTime};
    const record::Result<beatfile::BeatFileOutput> output =
        beatfile::makeBeatFileWithWarnings(source, record::searchFoldersFromEnvironment());
    if (!output) {
        std::fprintf(stderr, "beatfile: %s\n", output.error.c_str());
        return record::isEmptyStretchMessage(output.error) ? beatfile::usageErrorStatus
                                                           : beatfile::dataErrorStatus;
    }
    for (const std::string& warning : output->warnings)
        std::fprintf(stderr, "beatfile: %s\n", warning.c_str());
    const std::string& text = output->text;
    if (options->outputPath) {
        const record::Result<bool> written = record::writeWholeFile(*options->outputPath, text);
        if (!written) {
            std::fprintf(stderr, "beatfile: %s\n", written.error.c_str());
            return beatfile::dataErrorStatus;
        }
        return beatfile::successStatus;
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fputs("beatfile: cannot write the output\n", stderr);
        return beatfile::dataErrorStatus;
    }
    return beatfile::successStatus;
}
