// Probes that fail the same way for every beat: no sampler on the search path,
// or a sampler that fails for the record itself (typically one it cannot find).
// The scan says so once, with what to do, instead of once per beat.
#pragma once

#include "stana/sampler.h"

#include <string>

namespace stana {

enum class SharedCause {
    none,             // measured, or the two probes failed in different ways
    samplerNotFound,  // the interpreter found no rdsamp: no probe can ever succeed
    samplerFailed,    // rdsamp ran and failed with the same status on both probes
};

struct BeatFailure {
    SharedCause cause = SharedCause::none;
    int exitStatus = 0;  // the sampler's, for samplerFailed
};

bool operator==(const BeatFailure& a, const BeatFailure& b);

// What the two probes of one beat have in common, if both found no sample value.
BeatFailure beatFailure(const ProbeResult& j, const ProbeResult& st);

// The one line (without "stana: " and line end) that names the cause and what to do.
std::string sharedCauseMessage(const BeatFailure& failure);

}  // namespace stana
