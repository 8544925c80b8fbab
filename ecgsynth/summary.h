// What ecgsynth tells the user once the record is written.
#pragma once

#include <string>

#include "ecgsynth/synthOptions.h"
#include "ecgsynth/synthesis.h"

namespace ecgsynth {

// Two lines: the record, its length and its beats; then the planted episodes.
std::string summaryText(const std::string& folder, const SynthOptions& options, const SynthRecord& record);

}  // namespace ecgsynth
