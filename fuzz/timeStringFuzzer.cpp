// Fuzzes the time strings: any text either is refused or stands for a sample
// number between 0 and maxSampleNumber, at any sampling frequency.
#include "record/timeString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>(data[i]);

    const common::Result<record::TimeSpec> timeSpec = record::parseTimeSpec(text);
    if (!timeSpec) return 0;
    const double frequencies[] = {360.0, 0.001, 1e6, 1e300};
    for (double frequency : frequencies) {
        const common::Result<std::int64_t> sample = record::parseTime(text, frequency, 650000);
        if (sample && (*sample < 0 || *sample > record::maxSampleNumber)) std::abort();
    }
    return 0;
}
