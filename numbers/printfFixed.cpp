// Fixed-point text of a double from its bits: value = m * 2^e exactly, so
// round(value * 10^decimals) is integer arithmetic on m, with the ties of the
// exact binary value going to the even neighbour as printf does.
#include "numbers/printfFixed.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace numbers {
namespace {

#ifdef __SIZEOF_INT128__
using Wide = unsigned __int128;
#endif

// IEEE 754 binary64: 1 sign bit, 11 exponent bits, 52 fraction bits.
constexpr int fractionBits = 52;
constexpr std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
constexpr int exponentMask = 0x7ff;
constexpr int exponentOfOnes = 1075;  // biased exponent E: value = m * 2^(E - 1075)
constexpr int largestFastShift = 10;  // m < 2^53, so m << 10 still fits 64 bits
// Beyond this many fraction bits, m * 10^decimals < 2^83 lies below half of
// 2^k, so the value rounds to zero at any supported number of decimals.
constexpr int shiftThatRoundsToZero = 100;

constexpr std::uint64_t powerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// Writes the decimal digits of n backwards so that they end at end, at least
// minDigits of them (zeros in front); returns where they start.
char* digitsBackward(char* end, std::uint64_t n, int minDigits) {
    char* p = end;
    // Two digits a division while there are more than two.
    while (n >= 100) {
        const std::uint64_t rest = n / 100;
        const auto pair = static_cast<unsigned>(n - rest * 100);
        *--p = static_cast<char>('0' + pair % 10);
        *--p = static_cast<char>('0' + pair / 10);
        n = rest;
        minDigits -= 2;
    }
    while (n != 0 || minDigits > 0) {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
        --minDigits;
    }
    return p;
}

// The digits of the integer m * 2^e (e >= 0, e <= 971 for a double) written
// backwards ending at end: long division by 10^9 of a number held in 32-bit
// limbs, least significant first.
#ifdef __SIZEOF_INT128__
char* bigIntegerDigitsBackward(char* end, std::uint64_t m, int e) {
    constexpr int limbBits = 32;
    constexpr int maxLimbs = 34;  // 53 + 971 bits, and room for the shift
    constexpr std::uint64_t chunk = powerOfTen(9);
    std::uint32_t limbs[maxLimbs] = {};
    const int lowLimb = e / limbBits;
    const Wide shifted = static_cast<Wide>(m) << (e % limbBits);  // < 2^85: three limbs
    for (int i = 0; i < 3; ++i)
        limbs[lowLimb + i] = static_cast<std::uint32_t>(shifted >> (limbBits * i));
    int used = lowLimb + 3;
    while (used > 0 && limbs[used - 1] == 0) --used;
    char* p = end;
    while (used > 0) {
        std::uint64_t remainder = 0;
        for (int i = used - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << limbBits) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / chunk);
            remainder = current % chunk;
        }
        while (used > 0 && limbs[used - 1] == 0) --used;
        p = digitsBackward(p, remainder, used > 0 ? 9 : 1);
    }
    return p;
}

#endif

char* padded(char* out, const char* text, std::size_t size, int width) {
    for (auto pad = static_cast<std::ptrdiff_t>(width) - static_cast<std::ptrdiff_t>(size); pad > 0;
         --pad)
        *out++ = ' ';
    std::memcpy(out, text, size);
    return out + size;
}

}  // namespace

#ifdef __SIZEOF_INT128__
char* writeFixed(char* out, double value, int width, int decimals) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> fractionBits) & exponentMask);
    const std::uint64_t fraction = bits & fractionMask;

    char text[maxFixedTextSize];
    char* const end = text + sizeof text;
    char* start = end;
    if (biased == exponentMask) {
        const char* word = fraction != 0 ? "nan" : "inf";
        start -= 3;
        std::memcpy(start, word, 3);
    } else {
        // Subnormals have no implicit leading bit and the exponent of the
        // smallest normal numbers.
        const std::uint64_t m =
            biased == 0 ? fraction : fraction | (std::uint64_t{1} << fractionBits);
        const int e = (biased == 0 ? 1 : biased) - exponentOfOnes;
        const std::uint64_t scale = powerOfTen(decimals);
        std::uint64_t integerPart = 0;
        std::uint64_t decimalPart = 0;  // round(fraction of value * 10^decimals)
        bool bigInteger = false;
        if (e >= 0) {
            if (e <= largestFastShift)
                integerPart = m << e;
            else
                bigInteger = true;
        } else if (-e <= shiftThatRoundsToZero) {
            const int k = -e;
            // value = integerPart + fractionBits / 2^k
            const std::uint64_t fractionOfValue = k >= 64 ? m : m & ((std::uint64_t{1} << k) - 1);
            integerPart = k >= 64 ? 0 : m >> k;
            const Wide scaled = static_cast<Wide>(fractionOfValue) * scale;  // < 2^94
            decimalPart = static_cast<std::uint64_t>(scaled >> k);
            const Wide remainder = scaled - (static_cast<Wide>(decimalPart) << k);
            const Wide half = static_cast<Wide>(1) << (k - 1);
            // The last printed digit is the units digit when there are no decimals.
            const bool lastDigitOdd = ((decimals > 0 ? decimalPart : integerPart) & 1) != 0;
            if (remainder > half || (remainder == half && lastDigitOdd)) ++decimalPart;
            if (decimals == 0) {
                integerPart += decimalPart;
                decimalPart = 0;
            } else if (decimalPart == scale) {
                ++integerPart;
                decimalPart = 0;
            }
        }
        if (decimals > 0) {
            start = digitsBackward(start, decimalPart, decimals);
            *--start = '.';
        }
        start = bigInteger ? bigIntegerDigitsBackward(start, m, e)
                           : digitsBackward(start, integerPart, 1);
    }
    if (negative) *--start = '-';
    return padded(out, start, static_cast<std::size_t>(end - start), width);
}
#else
// Compilers without a 128-bit integer (MSVC) take printf's own conversion;
// the program never sets a locale, so the point stays '.'.
char* writeFixed(char* out, double value, int width, int decimals) {
    const int written = std::snprintf(out, maxFixedTextSize, "%*.*f", width, decimals, value);
    return out + std::max(written, 0);
}
#endif

char* writeInteger(char* out, std::int64_t value, int width) {
    char text[24];
    char* const end = text + sizeof text;
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    char* start = digitsBackward(end, magnitude, 1);
    if (value < 0) *--start = '-';
    return padded(out, start, static_cast<std::size_t>(end - start), width);
}

char* writeRightAligned(char* out, std::string_view text, int width) {
    return padded(out, text.data(), text.size(), width);
}

}  // namespace numbers
