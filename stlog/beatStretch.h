// The stretch of the record whose beats are logged (-f and -t).
#pragma once

#include <cstdint>
#include <optional>

namespace stlog {

// In samples.
struct Stretch {
    std::int64_t first = 0;
    std::optional<std::int64_t> end;  // not included; none: every beat from first on
    bool asked = false;               // by -f or -t; otherwise every beat of the list is logged

    bool holds(double beatSample) const {
        if (!asked) return true;
        return beatSample >= static_cast<double>(first) &&
               (!end || beatSample < static_cast<double>(*end));
    }
};

}  // namespace stlog
