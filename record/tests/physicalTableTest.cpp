// The table gives toPhysical's value, bit for bit, for every sample: within
// the format's range (looked up), outside it and for the invalid marks
// (converted), for gains and baselines of either sign and for every format.
#include "record/physicalTable.h"

#include "record/signalFormat.h"
#include "record/signalReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal, and it also lets a NaN
// match a NaN of the same bits, which == never does.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PhysicalTable, GivesToPhysicalForEverySampleOfEveryFormat) {
    std::vector<int> codes{record::nullSignalFormat};
    for (const record::SignalFormat& format : record::signalFormats) codes.push_back(format.code);
    for (const record::SignalFormat& format : record::readOnlySignalFormats)
        codes.push_back(format.code);
    struct Scale {
        double gain;
        int baseline;
    };
    // The scales include a negative gain, a gain below one, and a baseline of 40000 that lies
    // outside the 16-bit range.
    const std::vector<Scale> scales{{200, 1024}, {-37.5, -3}, {1e-3, 0}, {7, 40000}};
    for (int code : codes) {
        for (const Scale& scale : scales) {
            SCOPED_TRACE("format " + std::to_string(code) + ", gain " + std::to_string(scale.gain));
            record::SignalSpec signal;
            signal.format = code;
            signal.adcGain = scale.gain;
            signal.baseline = scale.baseline;
            const record::PhysicalTable table(signal);
            // These values lie far outside the range of the narrower formats, up to both limits of
            // int.
            std::vector<int> samples{record::invalidSampleMark, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max(), -70000, 70000};
            // The sweep runs past both ends of the 16-bit range; a step of 7 keeps it to 9429
            // samples per format and scale.
            for (int sample = -33000; sample <= 33000; sample += 7) samples.push_back(sample);
            // Each edge is tried with its two neighbours, where a lookup off by one would show.
            // The edges are 64-bit so that edge - 1 and edge + 1 can't overflow, and neighbours
            // that don't fit an int are skipped.
            if (const record::SignalFormat* format = record::findSignalFormat(code))
                for (std::int64_t edge : {record::minSample(*format), record::maxSample(*format),
                                          format->invalidSample})
                    for (std::int64_t near = edge - 1; near <= edge + 1; ++near)
                        if (near >= std::numeric_limits<int>::min() &&
                            near <= std::numeric_limits<int>::max())
                            samples.push_back(static_cast<int>(near));
            // convert writes through a bare pointer, so the output must have its full size
            // beforehand.
            std::vector<double> converted(samples.size());
            table.convert(samples.data(), samples.size(), converted.data());
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const double expected = record::toPhysical(signal, samples[i]);
                // The single lookup and the bulk conversion are both held against toPhysical.
                ASSERT_TRUE(sameBits(table(samples[i]), expected)) << samples[i];
                ASSERT_TRUE(sameBits(converted[i], expected)) << samples[i];
            }
        }
    }
}

}  // namespace
