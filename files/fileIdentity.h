// Whether an output of a run would replace one of its inputs: compared by
// what the paths lead to (the same device and file, through links, hard
// links and other spellings alike), never by their names.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace files {

// The first of inputs that output is the very file of; none when output is
// missing or none of them.
std::optional<std::string> sameFileAs(const std::string& output,
                                      const std::vector<std::string>& inputs);

// "--csv 100.hea is 100.hea, an input of this run: choose another output",
// or none; what names the option.
std::optional<std::string> outputIsInput(const std::string& what, const std::string& output,
                                         const std::vector<std::string>& inputs);

}  // namespace files
