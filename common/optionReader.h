// One reader of the tools' command lines (rdsamp, beatfile, ecgsynth, stlog,
// stscore; stana has its own), so that every tool spells options, takes their
// values and names a mistake alike. A tool gives a table of its options; the
// reader checks the grammar and hands back what was given, and the tool checks
// the values themselves.
//
// The grammar: an option is an argument of two or more characters that begins
// with '-'. A long option takes its value as "--name VALUE" or "--name=VALUE".
// A value is the next argument whatever it looks like (a level of -0.5 mV), and
// never empty. An option is given once; a switch may be repeated. -h or
// --help asks for the help: what stands before it must read without a
// mistake, what follows it is not read. Words that are no option belong to a tool that takes
// operands (ecgsynth's folder), after which "--" ends the options; elsewhere they are a mistake.
#pragma once

#include "common/result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// What follows an option on the command line.
enum class OptionValues {
    none,      // a switch: rdsamp -c
    one,       // one value: -r RECORD
    words,     // one or more words, up to one that looks like an option: rdsamp -s SIGNAL ...
    oneOrTwo,  // one value, and a second when the next word looks like no option:
               // stscore -a REFERENCE TEST
};

struct KnownOption {
    const char* name;  // as the help shows it: "-r", "--elevation"
    OptionValues values = OptionValues::one;
    // May be given again; its values add up (for a switch, nothing changes).
    // Otherwise a second time is a mistake.
    bool repeatable = false;
    const char* alias = nullptr;  // an older spelling read alike: stlog's "-u"
};

struct OptionTable {
    std::vector<KnownOption> options;
    // Groups of options (by name) of which at most one may be given.
    std::vector<std::vector<const char*>> exclusive;
    bool operands = false;  // words that are no option are the tool's
};

struct GivenOption {
    bool given = false;
    std::vector<std::string> values;  // in the order given

    // The first value; none when not given or a switch.
    std::optional<std::string> value() const {
        return values.empty() ? std::nullopt : std::optional<std::string>(values.front());
    }
};

struct GivenOptions {
    bool helpWanted = false;
    std::vector<GivenOption> options;   // one an entry of the table, in its order
    std::vector<std::string> operands;  // with OptionTable::operands only
};

// arguments without the program name. A mistake is one of these, each naming
// the argument as it was typed:
//   unknown option "-x"          unexpected argument "x"
//   -r needs a value             --round takes no value
//   -r given twice               -q and -a exclude each other
common::Result<GivenOptions> readOptions(const std::vector<std::string>& arguments,
                                         const OptionTable& table);

// The message for an option that must be given and was not, in the words of
// the help: missingOption("record", "-r RECORD") is "no record given (-r RECORD)".
common::Failure missingOption(std::string_view what, std::string_view shown);

}  // namespace common
