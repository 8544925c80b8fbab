#include "stscore/options.h"

#include "common/messageText.h"
#include "common/optionReader.h"
#include "numbers/decimalText.h"
#include "record/timeString.h"

namespace stscore {

namespace {

using common::failure;

// The options, in the order of the table below.
enum Given : std::size_t { recordName, annotators, testAnnotator, signal, startTime, endTime };

// epicmp's "-a REFERENCE TEST": the word after the reference, when it is no
// option, is the test annotator.
const common::OptionTable optionTable = {
    {{"-r"}, {"-a", common::OptionValues::oneOrTwo}, {"--test"}, {"-s"}, {"-f"}, {"-t"}},
    {},
    false};

// -t was once the test annotator; a value that is no time at all and does
// not begin as one could (st0, stl) is most likely that habit.
common::Failure badEndTime(const std::string& value, const common::Failure& syntax) {
    const bool notATime = syntax.message.compare(0, 9, "bad time ") == 0;
    if (!notATime || value.empty() || numbers::isDecimalDigit(value[0])) return syntax;
    const std::string name = common::quotable(value);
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
    const common::Result<common::GivenOptions> read = common::readOptions(arguments, optionTable);
    if (!read) return common::failureOf(read);
    std::vector<std::optional<std::string>> given;
    for (const common::GivenOption& option : read->options) given.push_back(option.value());
    Options options;
    options.helpWanted = read->helpWanted;
    if (options.helpWanted) return common::success(std::move(options));
    const std::vector<std::string>& annotatorWords = read->options[annotators].values;
    if (annotatorWords.size() == 2) {
        if (given[testAnnotator])
            return failure("the test annotator given twice (after -a and as --test)");
        given[testAnnotator] = annotatorWords[1];
    }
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
    if (!given[recordName]) return common::missingOption("record", "-r RECORD");
    if (!given[annotators]) return common::missingOption("reference annotator", "-a REFERENCE");
    if (!given[testAnnotator]) return common::missingOption("test annotator", "-a REFERENCE TEST");
    if (given[signal]) options.signal = std::move(*given[signal]);
    options.recordName = std::move(*given[recordName]);
    options.referenceAnnotator = std::move(*given[annotators]);
    options.testAnnotator = std::move(*given[testAnnotator]);
    return common::success(std::move(options));
}

}  // namespace stscore
