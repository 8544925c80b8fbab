// The numbers of a beat line as text: the same bytes as printf's fixed and
// integer fields (printfFixed.h), by shorter ways for the values that a beat
// line holds nearly always.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace numbers {

// printf("%lld", value). out has room for record::maxFixedTextSize chars,
// as for the writers below.
char* writeCount(char* out, std::int64_t value);

// printf("%.6f", millivolts), except that a value that rounds to zero from
// below (or is -0) prints as "0.000000", not "-0.000000".
char* writeMillivolts(char* out, double millivolts);

// writeMillivolts with the texts of values met before kept by their bits: a
// beat file's millivolts are a few hundred ADC steps and their differences,
// met again and again, and copying a kept text costs a fraction of working
// it out. The same bytes as writeMillivolts for every value.
class MillivoltTexts {
public:
    MillivoltTexts();
    // out has room for record::maxFixedTextSize chars, as for writeMillivolts.
    char* write(char* out, double millivolts) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &millivolts, sizeof bits);
        // The top bits of a multiplicative hash: values a step apart differ
        // in their low mantissa bits or their exponent, and land apart.
        constexpr std::uint64_t goldenRatio = 0x9E3779B97F4A7C15u;
        Kept& slot = kept_[(bits * goldenRatio) >> (64 - indexBits)];
        if (slot.bits != bits || slot.length == 0) return writeAndKeep(out, millivolts, slot);
        // The whole room at once: out has room for more.
        std::memcpy(out, slot.text, textRoom);
        return out + slot.length;
    }

private:
    static constexpr int indexBits = 10;
    static constexpr std::size_t textRoom = 16;  // "-1234567.123456" and shorter are kept
    struct Kept {
        std::uint64_t bits = 0;
        std::size_t length = 0;  // 0: nothing kept here
        char text[textRoom] = {};
    };
    // writeMillivolts, its text kept in slot when it fits.
    static char* writeAndKeep(char* out, double millivolts, Kept& slot);

    Kept kept_[std::size_t{1} << indexBits];
};

}  // namespace numbers
