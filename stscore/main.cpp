// stscore: scores a test annotator's ST episodes against reference ones by
// the EC38/EC57 rules.
#include "record/recordSearch.h"
#include "stscore/options.h"
#include "stscore/scoreRun.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const common::Result<stscore::Options> options = stscore::parseOptions(arguments);
    if (!options) {
        std::fprintf(stderr, "stscore: %s\n", options.error.c_str());
        return stscore::usageErrorStatus;
    }
    if (options->helpWanted) {
        const std::string help = stscore::helpText();
        std::fwrite(help.data(), 1, help.size(), stdout);
        return std::fflush(stdout) == 0 ? stscore::successStatus : stscore::dataErrorStatus;
    }
    const common::Result<std::string> report =
        stscore::scoreRecord(*options, record::searchFoldersFromEnvironment());
    if (!report) {
        std::fprintf(stderr, "stscore: %s\n", report.error.c_str());
        return stscore::dataErrorStatus;
    }
    if (std::fwrite(report->data(), 1, report->size(), stdout) != report->size() ||
        std::fflush(stdout) != 0) {
        std::fputs("stscore: cannot write the output\n", stderr);
        return stscore::dataErrorStatus;
    }
    return stscore::successStatus;
}
