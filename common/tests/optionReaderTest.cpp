// The grammar every tool's command line is read by: how options are spelled
// and take their values, and the one way each mistake is named.
#include "common/optionReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;
using common::OptionValues;

// A table with one option of every kind, an older spelling, a repeatable
// switch, two options that exclude each other, and operands.
common::OptionTable table(bool operands) {
    // The order of these rows is the order of the words that describe writes, so a row added or
    // moved changes the expected text of every reading case. Names in the exclusive group must
    // match a row's name or alias, as the reader skips one it cannot find.
    return {{{"-r"},
             {"--test", OptionValues::one, false, "-t"},
             {"-s", OptionValues::words},
             {"-a", OptionValues::oneOrTwo},
             {"--round", OptionValues::none, true},
             {"-q"},
             {"--csv"}},
            {{"-q", "--csv"}},
            operands};
}

// What was read, one word an option: "-" not given, "+" a switch given, else
// its values joined by '|'; then the operands; "help" first when asked for.
std::string describe(const common::GivenOptions& given) {
    // Starting from "help" or nothing lets the loop below put a space before each word but the
    // first.
    std::string text = given.helpWanted ? "help" : "";
    for (const common::GivenOption& option : given.options) {
        std::string values;
        for (const std::string& value : option.values)
            values += (values.empty() ? "" : "|") + value;
        // A given option without values can only be a switch, since the reader refuses the others
        // when their value is missing or empty.
        text += (text.empty() ? "" : " ") + (!option.given ? "-" : values.empty() ? "+" : values);
    }
    // The brackets keep an empty operand visible, as "[]".
    for (const std::string& operand : given.operands) text += " [" + operand + "]";
    return text;
}

// Rows compare the whole outcome as one line, so an option set by accident shows up as well as one
// that was missed.
TEST(OptionReader, ReadsEveryKindOfOptionAndBothSpellingsOfAValue) {
    // With "-s", "0", "", "x" the empty word ends the values of -s, and being no option it becomes
    // an operand itself, followed by x. In "-r", "-t" the second word is the value of -r, not the
    // older spelling of --test. "--csv=a=b" is split at the first '=' only, leaving a=b. After -h
    // the reader returns at once, so neither the unknown -x nor the -r without a value is
    // reported.
    const struct {
        const char* name;
        Arguments arguments;
        bool operands;
        const char* read;
    } cases[] = {
        {"nothing", {}, false, "- - - - - - -"},
        {"one value each, in any order",
         {"--test", "stl", "-r", "100"},
         false,
         "100 stl - - - - -"},
        {"the older spelling", {"-t", "stl"}, false, "- stl - - - - -"},
        {"--name=VALUE", {"--test=stl", "--csv=a=b"}, false, "- stl - - - - a=b"},
        {"a value that looks like an option",
         {"-r", "-t", "--test", "-0.5"},
         false,
         "-t -0.5 - - - - -"},
        {"words up to an option", {"-s", "0", "V5", "1", "-r", "x"}, false, "x - 0|V5|1 - - - -"},
        {"words up to an empty word", {"-s", "0", "", "x"}, true, "- - 0 - - - - [] [x]"},
        {"one of two", {"-a", "atr", "-r", "x"}, false, "x - - atr - - -"},
        {"two of two", {"-a", "atr", "st0", "-r", "x"}, false, "x - - atr|st0 - - -"},
        {"no third", {"-a", "atr", "st0", "dir"}, true, "- - - atr|st0 - - - [dir]"},
        {"a repeated switch", {"--round", "--round"}, false, "- - - - + - -"},
        {"-h ends the reading", {"-r", "1", "-h", "-x", "-r"}, false, "help 1 - - - - - -"},
        {"--help", {"--help"}, false, "help - - - - - - -"},
        {"operands around options", {"a", "-r", "1", "b"}, true, "1 - - - - - - [a] [b]"},
        {"-- ends the options", {"--", "-r", "--help"}, true, "- - - - - - - [-r] [--help]"},
        {"a lone - is an operand", {"-"}, true, "- - - - - - - [-]"},
        {"a short option's value may begin with =", {"-r", "=x"}, false, "=x - - - - - -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto given = common::readOptions(c.arguments, table(c.operands));
        // given.error tells why a row was refused; describe needs a value to read.
        ASSERT_TRUE(given) << given.error;
        EXPECT_EQ(describe(*given), c.read);
    }
}

// Reading goes from left to right and stops at the first mistake, which is why -x before -h is
// reported and no help is asked for.
TEST(OptionReader, NamesEachMistakeOneWay) {
    // The name in a message is the spelling typed: --test followed by -t gives "-t given twice".
    // Exclusion is checked after the last argument and follows the group's order, so --csv typed
    // before -q still reads "-q and --csv". A short option is not split at '=', so "-r=1" is
    // quoted whole, while "--bogus=1" loses its value.
    const struct {
        const char* name;
        Arguments arguments;
        const char* error;
    } cases[] = {
        {"unknown", {"-r", "100", "-o", "x"}, "unknown option \"-o\""},
        {"unknown, with a value attached", {"--bogus=1"}, "unknown option \"--bogus\""},
        {"no --name=VALUE for short options", {"-r=1"}, "unknown option \"-r=1\""},
        {"control characters", {"-\x1b"}, "unknown option \"-?\""},
        {"a stray word", {"100"}, "unexpected argument \"100\""},
        {"-- where there are no operands", {"--"}, "unknown option \"--\""},
        {"no value at the end", {"-r"}, "-r needs a value"},
        {"an empty value", {"-t", "", "-r", "100"}, "-t needs a value"},
        {"an empty value attached", {"--test="}, "--test needs a value"},
        {"no words", {"-s", "-r", "1"}, "-s needs a value"},
        {"a switch given a value", {"--round=yes"}, "--round takes no value"},
        {"twice", {"-r", "1", "-r", "2"}, "-r given twice"},
        {"twice, in two spellings", {"--test", "a", "-t", "b"}, "-t given twice"},
        {"twice, words", {"-s", "0", "-s", "1"}, "-s given twice"},
        {"excluded", {"--csv", "a", "-q", "b"}, "-q and --csv exclude each other"},
        {"a mistake before help", {"-x", "-h"}, "unknown option \"-x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without operands, since with them "100" would be taken as an operand and "--" would end
        // the options, both without a mistake.
        const auto given = common::readOptions(c.arguments, table(false));
        ASSERT_FALSE(given);
        EXPECT_EQ(given.error, c.error);
    }
}

// The first argument goes in front of "given" and the second, unchanged, into the brackets.
TEST(OptionReader, AMissingOptionIsNamedAsTheHelpShowsIt) {
    const common::Failure missing =
        common::missingOption("depression threshold", "--depression MV");
    EXPECT_EQ(missing.message, "no depression threshold given (--depression MV)");
    // missingOption passes no kind, so the failure has the default one.
    EXPECT_EQ(missing.kind, common::FailureKind::data);
}

}  // namespace
