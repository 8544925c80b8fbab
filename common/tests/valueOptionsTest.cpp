// Options that take one value each: spellings, help, and the mistakes named.
#include "common/valueOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// The order here is the order of the values in every result below. The first option has no alias
// and the second has one, so the cases cover the lookup with and without a second spelling.
const std::vector<record::ValueOption> options = {{"-r"}, {"--test", "-t"}};

// Puts the whole result in one string, so that a case compares it at once: the arguments -r 100
// --help give help "100" -. The quotes keep a value that is itself a dash apart from an option not
// given.
std::string describe(const record::GivenValues& given) {
    std::string text = given.helpWanted ? "help" : "-";
    for (const auto& value : given.values) text += " " + (value ? "\"" + *value + "\"" : "-");
    return text;
}

TEST(ValueOptions, ReadsEachOptionUnderEitherSpelling) {
    const struct {
        const char* name;
        Arguments arguments;
        const char* given;
    } cases[] = {
        {"nothing", {}, "- - -"},
        {"the name", {"-r", "100", "--test", "stl"}, "- \"100\" \"stl\""},
        {"the alias, in any order", {"-t", "stl", "-r", "100"}, "- \"100\" \"stl\""},
        {"a value that looks like an option", {"-r", "-t"}, "- \"-t\" -"},
        {"help anywhere", {"-r", "100", "--help"}, "help \"100\" -"},
        {"-h", {"-h"}, "help - -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto given = record::readValueOptions(c.arguments, options, "usage: x");
        // Stops before a failed result is dereferenced below, and with it the whole test: the
        // cases after the failing one do not run.
        ASSERT_TRUE(given) << given.error;
        EXPECT_EQ(describe(*given), c.given);
    }
}

TEST(ValueOptions, NamesTheMistake) {
    const struct {
        const char* name;
        Arguments arguments;
        // The message names the flag as it was typed last, so --test a -t b complains about -t,
        // and the two messages about repetition carry no usage text.
        const char* error;
    } cases[] = {
        {"unknown", {"-r", "100", "-o", "x"}, "unknown option \"-o\"; usage: x"},
        {"a stray word", {"100"}, "unknown option \"100\"; usage: x"},
        {"control characters", {"-\x1b"}, "unknown option \"-?\"; usage: x"},
        {"no value at the end", {"-r"}, "-r needs a value; usage: x"},
        {"an empty value", {"-t", "", "-r", "100"}, "-t needs a value; usage: x"},
        {"twice", {"-r", "1", "-r", "2"}, "-r given twice"},
        {"twice, in two spellings", {"--test", "a", "-t", "b"}, "-t given twice"},
        {"a mistake after help", {"-h", "-x"}, "unknown option \"-x\"; usage: x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto given = record::readValueOptions(c.arguments, options, "usage: x");
        ASSERT_FALSE(given);
        EXPECT_EQ(given.error, c.error);
    }
}

}  // namespace
