#include "stlog/beatNumbers.h"

#include <algorithm>

namespace stlog {

void noteBeatNumber(BeatNumbers& numbers, std::size_t index, std::int64_t number) {
    if (!numbers.runs.empty()) {
        const BeatNumbers::Run& last = numbers.runs.back();
        if (number - last.firstNumber == static_cast<std::int64_t>(index - last.firstIndex)) return;
    }
    numbers.runs.push_back(BeatNumbers::Run{index, number});
}

std::int64_t beatNumberAt(const BeatNumbers& numbers, std::size_t index) {
    // The last run that starts at or before index.
    const auto after = std::upper_bound(numbers.runs.begin(), numbers.runs.end(), index,
                                        [](std::size_t at, const BeatNumbers::Run& run) {
                                            return at < run.firstIndex;
                                        });
    const BeatNumbers::Run& run = *(after - 1);
    return run.firstNumber + static_cast<std::int64_t>(index - run.firstIndex);
}

}  // namespace stlog
