// stscore: scores a test annotator's ST episodes against reference ones by
// the EC38/EC57 rules.
#include "common/exitStatus.h"
#include "common/toolFailure.h"
#include "record/recordSearch.h"
#include "stscore/options.h"
#include "stscore/scoreRun.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* toolName = "stscore";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const common::Result<stscore::Options> options = stscore::parseOptions(arguments);
    if (!options) return common::reportUsageError(toolName, options.error);
    if (options->helpWanted) {
        const std::string help = stscore::helpText();
        std::fwrite(help.data(), 1, help.size(), stdout);
        return std::fflush(stdout) == 0 ? common::successStatus : common::dataErrorStatus;
    }
    const common::Result<stscore::ScoreOutcome> outcome =
        stscore::scoreRecord(*options, record::searchFoldersFromEnvironment());
    // A time too large for any sample of the record is a usage error, as the
    // same time given as a sample number is.
    if (!outcome) return common::reportFailure(toolName, common::failureOf(outcome));
    for (const std::string& warning : outcome->warnings) common::reportLine(toolName, warning);
    const std::string& report = outcome->report;
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() ||
        std::fflush(stdout) != 0)
        return common::reportFailure(toolName, "cannot write the output", common::dataErrorStatus);
    return common::successStatus;
}
