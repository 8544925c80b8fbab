// rdsamp: prints samples of a WFDB record, one line per sample. The lines go
// out through the one text that sampleDump fills, written to the standard
// output by the system's own call, without a stdio buffer in between.
#include "common/exitStatus.h"
#include "common/toolFailure.h"
#include "rdsamp/options.h"
#include "rdsamp/sampleDump.h"
#include "files/osFile.h"
#include "record/recordSearch.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* toolName = "rdsamp";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const common::Result<rdsamp::Options> options = rdsamp::parseOptions(args);
    if (!options) return common::reportUsageError(toolName, options.error);
    if (options->helpWanted) {
        std::fputs(rdsamp::usageText().c_str(), stdout);
        return common::successStatus;
    }
    const auto writeToStdout = [](std::string_view text) {
        return files::osFile::writeAll(files::osFile::standardOutput, text.data(), text.size());
    };
    const common::Status done =
        rdsamp::dumpSamples(*options, record::searchFoldersFromEnvironment(), writeToStdout);
    // A time too large for any sample of the record is a usage error, said as
    // the same time given as a sample number is.
    if (!done) return common::reportFailure(toolName, common::failureOf(done));
    return common::successStatus;
}
