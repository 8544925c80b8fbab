// stlog: logs every beat of a record as stana measures and judges it, as CSV,
// and draws the ST deviation over the record as an SVG picture.
#include "record/byteFile.h"
#include "record/emptyStretch.h"
#include "record/recordSearch.h"
#include "stlog/logRun.h"
#include "stlog/options.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// text to path, or to the standard output when there is no path; a message when it failed.
std::string writeOutput(const std::optional<std::string>& path, const std::string& text) {
    if (path) {
        const record::Result<bool> written = record::writeWholeFile(*path, text);
        return written ? std::string() : written.error;
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return "cannot write the output";
    return std::string();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const record::Result<stlog::Options> options = stlog::parseOptions(arguments);
    if (!options) {
        std::fprintf(stderr, "stlog: %s (stlog -h shows the options)\n", options.error.c_str());
        return stlog::usageErrorStatus;
    }
    if (options->helpWanted) {
        std::fputs(stlog::usageText().c_str(), stdout);
        return stlog::successStatus;
    }
    const record::Result<stlog::LogTexts> texts =
        stlog::runLog(*options, record::searchFoldersFromEnvironment());
    if (!texts) {
        std::fprintf(stderr, "stlog: %s\n", texts.error.c_str());
        return record::isEmptyStretchMessage(texts.error) ? stlog::usageErrorStatus
                                                          : stlog::dataErrorStatus;
    }
    std::string failed = writeOutput(options->csvPath, texts->csv);
    if (failed.empty() && texts->svg) failed = writeOutput(options->svgPath, *texts->svg);
    if (!failed.empty()) {
        std::fprintf(stderr, "stlog: %s\n", failed.c_str());
        return stlog::dataErrorStatus;
    }
    // After the outputs, so that a failure stays the one line on stderr.
    for (const std::string& warning : texts->warnings)
        std::fprintf(stderr, "stlog: %s\n", warning.c_str());
    return stlog::successStatus;
}
