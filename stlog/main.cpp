// stlog: logs every beat of a record as stana measures and judges it, as CSV,
// and draws the ST deviation over the record as an SVG picture.
#include "record/recordSearch.h"
#include "stlog/logRun.h"
#include "stlog/options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The whole text to path, or to the standard output when path is empty.
bool writeText(const std::string& path, const std::string& text) {
    std::FILE* file = path.empty() ? stdout : std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = path.empty() ? std::fflush(file) == 0 : std::fclose(file) == 0;
    return written && flushed;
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
        return stlog::dataErrorStatus;
    }
    const std::string csvPath = options->csvPath.value_or("");
    if (!writeText(csvPath, texts->csv)) {
        std::fprintf(stderr, "stlog: cannot write %s\n",
                     csvPath.empty() ? "the standard output" : csvPath.c_str());
        return stlog::dataErrorStatus;
    }
    if (texts->svg && !writeText(*options->svgPath, *texts->svg)) {
        std::fprintf(stderr, "stlog: cannot write %s\n", options->svgPath->c_str());
        return stlog::dataErrorStatus;
    }
    return stlog::successStatus;
}
