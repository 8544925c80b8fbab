#include "stscore/options.h"

#include "record/timeString.h"
#include "record/valueOptions.h"

#include <optional>

namespace stscore {

namespace {

using common::failure;

// The order of the values that readValueOptions gives.
enum Given : std::size_t { recordName, referenceAnnotator, testAnnotator, signal, startTime };

}  // namespace

std::string helpText() {
    return std::string(helpUsageLine) +
           "\n"
           "Scores the ST episodes of a test annotation file against a reference one for one\n"
           "signal, by the rules of EC38/EC57: a reference episode is detected when test\n"
           "episodes cover at least half of it or its extreme (its AST mark); a test episode\n"
           "is a true one when reference episodes cover at least half of it or its extreme.\n"
           "Only what lies at or after the start time counts; episodes are cut there.\n"
           "  -r RECORD     the record; RECORD.hea is searched in the folders of $WFDB\n"
           "  -a REFERENCE  the reference annotator: episodes from RECORD.REFERENCE\n"
           "  --test TEST   the annotator under test: episodes from RECORD.TEST\n"
           "                (also -t TEST, the older spelling; in other tools -t is a time)\n"
           "  -s SIGNAL     the signal, by number from 0 or by description (default 0)\n"
           "  -f TIME       the start of the scored stretch (default 5:00, five minutes)\n"
           "  -h, --help    this text\n"
           "TIME: [[h:]m:]s (seconds may have a fraction), sN (sample N), e (the end).\n"
           "Episodes are type s annotations with the texts (ST0+ AST0+150 ST0+) of the\n"
           "European ST-T Database (the digit is the signal, + elevation, - depression).\n"
           "The last line of the output sums it up for scripts:\n"
           "  episode Se 9/10 +P 9/11, duration Se 512.400/600.000 s +P 512.400/700.000 s\n"
           "Exit status: 0 scored, 1 bad options, 2 a file missing, unreadable or unfit.\n";
}

common::Result<Options> parseOptions(const std::vector<std::string>& arguments) {
    // -t was the test annotator's first spelling; elsewhere -t is a time.
    common::Result<record::GivenValues> read =
        record::readValueOptions(arguments, {{"-r"}, {"-a"}, {"--test", "-t"}, {"-s"}, {"-f"}},
                                 usageLine);
    if (!read) return failure(read.error);
    std::vector<std::optional<std::string>>& given = read->values;
    Options options;
    options.helpWanted = read->helpWanted;
    if (options.helpWanted) return common::success(std::move(options));
    if (!given[recordName]) return failure(std::string("no record given (-r); ") + usageLine);
    if (!given[referenceAnnotator])
        return failure(std::string("no reference annotator given (-a); ") + usageLine);
    if (!given[testAnnotator])
        return failure(std::string("no test annotator given (-t); ") + usageLine);
    if (given[startTime]) {
        if (const auto syntax = record::parseTimeSpec(*given[startTime]); !syntax)
            return failure(syntax.error);
        options.startTime = std::move(*given[startTime]);
    }
    if (given[signal]) options.signal = std::move(*given[signal]);
    options.recordName = std::move(*given[recordName]);
    options.referenceAnnotator = std::move(*given[referenceAnnotator]);
    options.testAnnotator = std::move(*given[testAnnotator]);
    return common::success(std::move(options));
}

}  // namespace stscore
