// Feeds arbitrary bytes to the decoder of every signal format of whole
// groups. Each must give samplesPerGroup samples a group, each within the
// format's range (for format 8, a difference within 8 bits).
#include "record/signalFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void decodeAll(const record::SignalFormat& format, const std::uint8_t* data, std::size_t size) {
    if (format.bytesPerGroup == 0) return;  // FLAC: no groups
    const std::size_t groups = size / static_cast<std::size_t>(format.bytesPerGroup);
    std::vector<int> samples;
    record::decodeGroups(format, data, groups, samples);
    if (samples.size() != groups * static_cast<std::size_t>(format.samplesPerGroup)) std::abort();
    const int low = record::minSample(format);
    const int high = record::maxSample(format);
    for (int sample : samples)
        if (sample < low || sample > high) std::abort();
    // The same bytes decoded from an odd start give the later groups alike.
    if (groups > 1) {
        std::vector<int> later;
        record::decodeGroups(format, data + format.bytesPerGroup, groups - 1, later);
        for (std::size_t i = 0; i < later.size(); ++i)
            if (later[i] != samples[i + static_cast<std::size_t>(format.samplesPerGroup)])
                std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const record::SignalFormat& format : record::signalFormats) decodeAll(format, data, size);
    for (const record::SignalFormat& format : record::readOnlySignalFormats)
        decodeAll(format, data, size);
    return 0;
}
