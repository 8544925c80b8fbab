// Each logged beat's number in the whole beat list, kept as runs: the beats of
// a stretch follow one another in the list, so a day's numbers are one or two
// runs where a number a beat would be megabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stlog {

struct BeatNumbers {
    struct Run {
        std::size_t firstIndex = 0;  // of the first logged beat of the run, from 0
        std::int64_t firstNumber = 0;
    };
    std::vector<Run> runs;  // in index order
};

// The logged beat at index (the next after every one noted) is beat number
// of the list.
void noteBeatNumber(BeatNumbers& numbers, std::size_t index, std::int64_t number);
// The number of the logged beat at index, one already noted.
std::int64_t beatNumberAt(const BeatNumbers& numbers, std::size_t index);

}  // namespace stlog
