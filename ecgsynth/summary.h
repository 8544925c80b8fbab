// What ecgsynth tells the user once the record is written.
#pragma once

#include <cstddef>
#include <string>

#include "ecgsynth/synthOptions.h"

namespace ecgsynth {

// Two lines: the record, its length and its beats; then the planted episodes,
// each cut to the beatCount beats made ("none" when no episode has a beat).
std::string summaryText(const std::string& folder, const SynthOptions& options,
                        std::size_t beatCount);

}  // namespace ecgsynth
