#include "stscore/options.h"

#include "common/messageText.h"
#include "numbers/decimalText.h"
#include "record/timeString.h"
#include "common/valueOptions.h"

namespace stscore {

namespace {

using common::failure;

// The order of the values that readValueOptions gives.
enum Given : std::size_t {
    recordName,
    referenceAnnotator,
    testAnnotator,
    signal,
    startTime,
    endTime
};

bool isOptionWord(const std::string& word) { return word.size() >= 2 && word[0] == '-'; }

// epicmp's "-a REF TEST": the word after the reference, when it is no
// option, is the test annotator. It is taken out here so that every option
// left takes one value.
struct SplitArguments {
    std::vector<std::string> rest;
    std::optional<std::string> testAfterReference;
};

SplitArguments takeTestAfterReference(const std::vector<std::string>& arguments) {
    SplitArguments split;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        split.rest.push_back(arguments[i]);
        if (arguments[i] != "-a" || i + 2 >= arguments.size()) continue;
        split.rest.push_back(arguments[++i]);
        const std::string& next = arguments[i + 1];
        if (next.empty() || isOptionWord(next)) continue;
        // A second -a REF TEST is caught as -a given twice; only the first
        // one's test annotator is kept, so that message is the one seen.
        if (!split.testAfterReference)
            split.testAfterReference = next;
        else
            split.rest.push_back(next);
        ++i;
    }
    return split;
}

// -t was once the test annotator; a value that is no time at all and does
// not begin as one could (st0, stl) is most likely that habit.
common::Failure badEndTime(const std::string& value, const common::Failure& syntax) {
    const bool notATime = syntax.message.compare(0, 9, "bad time ") == 0;
    if (!notATime || value.empty() || numbers::isDecimalDigit(value[0])) return syntax;
    const std::string name = record::quotable(value);
    return failure("bad time \"" + name +
                       "\": -t is the end time; name the test annotator after the " +
                       "reference (-a REFERENCE " + name + ") or with --test " + name,
                   common::FailureKind::usage);
}

}  // namespace

std::string helpText() {
    return std::string(usageLine) +
           "\n"
           "Scores the ST episodes of a test annotation file against a reference one for one\n"
           "signal, by the rules of EC38/EC57: a reference episode is detected when test\n"
           "episodes cover at least half of it or its extreme (its AST mark); a test episode\n"
           "is a true one when reference episodes cover at least half of it or its extreme.\n"
           "Only what lies from the start time up to the end time counts; episodes are cut\n"
           "there.\n"
           "  -r RECORD         the record; RECORD.hea is searched in the folders of $WFDB\n"
           "  -a REFERENCE TEST the reference annotator and the one under test: episodes\n"
           "                    from RECORD.REFERENCE and RECORD.TEST, found as the header\n"
           "  --test TEST       the annotator under test, when -a names only the reference\n"
           "  -s SIGNAL         the signal, by number from 0 or by description (default 0)\n"
           "  -f TIME           the start of the scored stretch (default 5:00, five minutes)\n"
           "  -t TIME           its end, not included (default the end of the record)\n"
           "  -h, --help        this text\n"
           "TIME: [[h:]m:]s (seconds may have a fraction), sN (sample N), e (the end).\n"
           "Episodes are type s annotations with the texts (ST0+ AST0+150 ST0+) of the\n"
           "European ST-T Database (the digit is the signal, + elevation, - depression).\n"
           "A file with no such mark at all (a beat file, say) gets a warning on stderr.\n"
           "The files stlog --episodes writes are in the current folder: WFDB=\". DIR\".\n"
           "The last line of the output sums it up for scripts:\n"
           "  episode Se 9/10 +P 9/11, duration Se 512.400/600.000 s +P 512.400/700.000 s\n"
           "Exit status: 0 scored, 1 bad options, 2 a file missing, unreadable or unfit.\n";
}

common::Result<Options> parseOptions(const std::vector<std::string>& arguments) {
    SplitArguments split = takeTestAfterReference(arguments);
    common::Result<record::GivenValues> read =
        record::readValueOptions(split.rest, {{"-r"}, {"-a"}, {"--test"}, {"-s"}, {"-f"}, {"-t"}},
                                 usageLine);
    if (!read) return failure(read.error);
    std::vector<std::optional<std::string>>& given = read->values;
    Options options;
    options.helpWanted = read->helpWanted;
    if (options.helpWanted) return common::success(std::move(options));
    if (split.testAfterReference && given[testAnnotator])
        return failure("the test annotator given twice (after -a and as --test); " +
                       std::string(usageLine));
    if (split.testAfterReference) given[testAnnotator] = std::move(split.testAfterReference);
    // A time is checked first: -t TEST, the old habit, is then what is named.
    if (given[startTime]) {
        if (const auto syntax = record::parseTimeSpec(*given[startTime]); !syntax)
            return failure(syntax.error);
        options.startTime = std::move(*given[startTime]);
    }
    if (given[endTime]) {
        if (const auto syntax = record::parseTimeSpec(*given[endTime]); !syntax)
            return badEndTime(*given[endTime], common::failureOf(syntax));
        options.endTime = std::move(given[endTime]);
    }
    if (!given[recordName]) return failure(std::string("no record given (-r); ") + usageLine);
    if (!given[referenceAnnotator])
        return failure(std::string("no reference annotator given (-a); ") + usageLine);
    if (!given[testAnnotator])
        return failure(std::string("no test annotator given (-a REFERENCE TEST); ") + usageLine);
    if (given[signal]) options.signal = std::move(*given[signal]);
    options.recordName = std::move(*given[recordName]);
    options.referenceAnnotator = std::move(*given[referenceAnnotator]);
    options.testAnnotator = std::move(*given[testAnnotator]);
    return common::success(std::move(options));
}

}  // namespace stscore
