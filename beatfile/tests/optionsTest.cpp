// beatfile's command line.
#include "beatfile/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Flattens the parsed values into one line, so that a single comparison checks all five. An
// optional value is quoted when set and a bare - when absent, which keeps a given "-" apart from
// none. helpWanted is not part of the line and needs its own check.
std::string describe(const beatfile::Options& o) {
    const auto show = [](const std::optional<std::string>& v) {
        return v ? "\"" + *v + "\"" : std::string("-");
    };
    return o.recordName + " " + o.annotator + " " + show(o.fromTime) + " " + show(o.toTime) + " " +
           show(o.outputPath);
}

TEST(BeatfileOptions, AcceptsEachOptionOnceInAnyOrder) {
    struct Case {
        const char* name;
        Arguments arguments;
        const char* parsed;
    };
    // The third case pins that an option takes the next argument whatever it looks like: the first
    // -a becomes the record's name, and only the second one introduces the annotator.
    const Case cases[] = {
        {"record and annotator", {"-r", "100", "-a", "atr"}, "100 atr - - -"},
        {"everything",
         {"-o", "100.qrs", "-t", "s2000", "-a", "qrs", "-f", "0:10", "-r", "data/100"},
         "data/100 qrs \"0:10\" \"s2000\" \"100.qrs\""},
        {"a value that looks like an option", {"-r", "-a", "-a", "atr"}, "-a atr - - -"},
        {"--name=VALUE is not for short options", {"-r", "=100", "-a", "atr"}, "=100 atr - - -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto options = beatfile::parseOptions(c.arguments);
        // Ends the whole test at the first case that fails to parse, before the result is
        // dereferenced below.
        ASSERT_TRUE(options) << options.error;
        EXPECT_EQ(describe(*options), c.parsed);
        EXPECT_FALSE(options->helpWanted);
    }
    // Help is asked for alone here: the record and annotator that are otherwise required may be
    // absent.
    const auto help = beatfile::parseOptions({"-h"});
    ASSERT_TRUE(help) << help.error;
    EXPECT_TRUE(help->helpWanted);
}

TEST(BeatfileOptions, RejectsBadCommandLines) {
    struct Case {
        const char* name;
        Arguments arguments;
        std::string error;
    };
    // With both names absent, the record is reported first. A stray word is reported ahead of the
    // missing record. In "-\x1b[2J" the escape ends at the bracket, so one control character
    // becomes one ?.
    const Case cases[] = {
        {"nothing", {}, "no record given (-r RECORD)"},
        {"no annotator", {"-r", "100"}, "no annotator given (-a ANNOTATOR)"},
        {"no record", {"-a", "atr"}, "no record given (-r RECORD)"},
        {"unknown option", {"-r", "100", "-a", "atr", "-s", "0"}, "unknown option \"-s\""},
        {"stray word", {"100"}, "unexpected argument \"100\""},
        {"value missing at the end", {"-r", "100", "-a"}, "-a needs a value"},
        {"empty value", {"-r", "", "-a", "atr"}, "-r needs a value"},
        {"given twice", {"-r", "100", "-a", "atr", "-r", "101"}, "-r given twice"},
        {"control characters shown as ?", {"-\x1b[2J"}, "unknown option \"-?[2J\""},
        {"bad start time",
         {"-r", "100", "-a", "atr", "-f", "1:x"},
         "bad time \"1:x\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample N) or e "
         "(the record's end)"},
        {"bad end time",
         {"-r", "100", "-a", "atr", "-t", "s-5"},
         "bad time \"s-5\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample N) or e "
         "(the record's end)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto options = beatfile::parseOptions(c.arguments);
        ASSERT_FALSE(options);
        // Compares the full text, so rewording a message means changing its case here too.
        EXPECT_EQ(options.error, c.error);
    }
}

}  // namespace
