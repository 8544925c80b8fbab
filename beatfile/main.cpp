// beatfile: makes the beat file that stana reads from a record and its beat
// annotations.
#include "beatfile/beatFileMaker.h"
#include "beatfile/options.h"
#include "common/exitStatus.h"
#include "common/toolFailure.h"
#include "files/fileIdentity.h"
#include "files/fileReplacement.h"
#include "record/recordSearch.h"
#include "record/signalReader.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* toolName = "beatfile";

// The record's files and its annotations, compared with -o by identity: a
// record that cannot be opened is left for the run itself to report.
std::optional<std::string> beatfileOutputIsInput(const beatfile::Options& options) {
    const std::vector<std::string> folders = record::searchFoldersFromEnvironment();
    const common::Result<record::OpenedRecord> opened =
        record::openRecord(options.recordName, folders);
    if (!opened) return std::nullopt;
    std::vector<std::string> inputs = record::recordFiles(*opened);
    const common::Result<std::string> annotations =
        record::locateRecordFile(options.recordName, "." + options.annotator, folders);
    if (annotations) inputs.push_back(*annotations);
    return files::outputIsInput("-o", *options.outputPath, inputs);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const common::Result<beatfile::Options> options = beatfile::parseOptions(arguments);
    if (!options) return common::reportUsageError(toolName, options.error);
    if (options->helpWanted) {
        std::printf("%s\n", beatfile::helpText);
        return common::successStatus;
    }
    const beatfile::BeatSource source{options->recordName, options->annotator, options->fromTime,
                                      options->toTime};
    if (options->outputPath) {
        if (const std::optional<std::string> same = beatfileOutputIsInput(*options))
            return common::reportUsageError(toolName, *same);
        // Written as the beats are measured; the file at the path is
        // replaced only once the beat file is whole.
        files::FileReplacement file(*options->outputPath);
        const common::Result<std::vector<std::string>> warnings = beatfile::writeBeatFile(
            source, record::searchFoldersFromEnvironment(),
            [&file](std::int64_t bytes) { file.reserve(bytes); },
            [&file](std::string_view piece) { file.write(piece); });
        // An empty stretch that only the record shows is still a usage error.
        if (!warnings) return common::reportFailure(toolName, common::failureOf(warnings));
        for (const std::string& warning : *warnings) common::reportLine(toolName, warning);
        const common::Status written = file.finish();
        if (!written)
            return common::reportFailure(toolName, written.error, common::dataErrorStatus);
        return common::successStatus;
    }
    // Standard output gets nothing from a beat file that fails partway.
    const common::Result<beatfile::BeatFileOutput> output =
        beatfile::makeBeatFileWithWarnings(source, record::searchFoldersFromEnvironment());
    if (!output) return common::reportFailure(toolName, common::failureOf(output));
    for (const std::string& warning : output->warnings) common::reportLine(toolName, warning);
    const std::string& text = output->text;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return common::reportFailure(toolName, "cannot write the output", common::dataErrorStatus);
    return common::successStatus;
}
