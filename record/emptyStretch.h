// Whether the -f and -t of a tool's command line ask for an empty stretch,
// decided from the times alone where that is possible, so that such a
// command line is a usage error before any record is opened.
#pragma once

#include "common/result.h"

#include <optional>
#include <string>

namespace record {

// A message such as "the stretch -f 10:00 -t 5:00 is empty: -t must come
// after -f" when both times are given and are of kinds that compare without
// the record (two clock times, two sample numbers, or -f e). Nothing when
// the stretch holds samples or when only the record can tell (a clock time
// against a sample number, or -t e). The times' syntax is taken as checked.
std::optional<std::string> emptyStretchError(const std::optional<std::string>& fromTime,
                                             const std::optional<std::string>& toTime);

// The same message for times that the record resolved to samples, as a
// failure of the usage kind: the empty stretch is the usage error it is,
// however late it was found.
common::Failure emptyStretchFailure(const std::string& fromTime, const std::string& toTime);

}  // namespace record
