// Command lines whose options each take one value and may be given once, as
// beatfile's and stscore's do, with -h and --help beside them.
#pragma once

#include "common/result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace record {

struct ValueOption {
    const char* name;             // such as "-r"
    const char* alias = nullptr;  // a second spelling read alike, such as an older one
};

struct GivenValues {
    bool helpWanted = false;                         // -h or --help stood anywhere
    std::vector<std::optional<std::string>> values;  // the value of each option, when given
};

// arguments without the program name; options in the order of the values.
// Fails on an argument that is no option ("unknown option "-x"; USAGE"), an
// option at the end or before an empty value ("-r needs a value; USAGE"), or
// an option given a second time in either spelling ("-r given twice"). usage
// ends the first two messages.
common::Result<GivenValues> readValueOptions(const std::vector<std::string>& arguments,
                                             const std::vector<ValueOption>& options,
                                             const std::string& usage);

}  // namespace record
