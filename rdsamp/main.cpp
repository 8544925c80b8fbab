// rdsamp: prints samples of a WFDB record, one line per sample.
#include "rdsamp/options.h"
#include "rdsamp/sampleDump.h"
#include "record/recordSearch.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const record::Result<rdsamp::Options> options = rdsamp::parseOptions(args);
    if (!options) {
        std::fprintf(stderr, "rdsamp: %s (rdsamp -h shows the options)\n", options.error.c_str());
        return rdsamp::usageErrorStatus;
    }
    if (options->helpWanted) {
        std::fputs(rdsamp::usageText().c_str(), stdout);
        return rdsamp::successStatus;
    }
    const auto writeToStdout = [](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    };
    const record::Result<bool> done =
        rdsamp::dumpSamples(*options, record::searchFoldersFromEnvironment(), writeToStdout);
    if (!done) {
        std::fprintf(stderr, "rdsamp: %s\n", done.error.c_str());
        return rdsamp::dataErrorStatus;
    }
    if (std::fflush(stdout) != 0) {
        std::fputs("rdsamp: cannot write the output\n", stderr);
        return rdsamp::dataErrorStatus;
    }
    return rdsamp::successStatus;
}
