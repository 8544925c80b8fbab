// Short ways that are exact: a count's digits two at a time, and six decimals
// of a millivolt value from one multiplication whenever its rounding is
// certain; everything else goes to numbers::writeFixed and writeInteger.
#include "numbers/fastFixed.h"

#include "numbers/printfFixed.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace numbers {

namespace {

constexpr int millivoltDecimals = 6;
constexpr double decimalScale = 1e6;  // 10^millivoltDecimals, exact in a double
constexpr std::uint64_t decimalScaleInteger = 1000000;

// Below 2^40 a double's spacing is at most 2^-12, so millivolts * 10^6
// carries an error of at most 2^-13 (half a spacing) from the exact product.
// A product whose fraction lies more than 2^-10 from one half rounds, exact
// or not, to the same integer: the one nearest the product.
constexpr double largestQuickScaled = 1099511627776.0;  // 2^40
constexpr double clearOfHalf = 1.0 / 1024;              // 2^-10

// "00" "01" ... "99": two digits a step.
constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// n's digits, exactly `digits` of them (zeros in front), ending at end.
void digitsEndingAt(char* end, std::uint64_t n, int digits) {
    for (; digits >= 2; digits -= 2) {
        const auto pair = static_cast<std::size_t>(n % 100) * 2;
        n /= 100;
        end -= 2;
        std::memcpy(end, digitPairs + pair, 2);
    }
    if (digits > 0) *--end = static_cast<char>('0' + n % 10);
}

void writePair(char* at, std::uint32_t pair) {
    std::memcpy(at, digitPairs + static_cast<std::size_t>(pair) * 2, 2);
}

// 1 to 4 digits of n < 10000, no zeros in front.
char* upToFourDigits(char* out, std::uint32_t n) {
    if (n < 100) {
        if (n < 10) {
            *out = static_cast<char>('0' + n);
            return out + 1;
        }
        writePair(out, n);
        return out + 2;
    }
    const std::uint32_t high = n / 100;
    if (high < 10) {
        *out++ = static_cast<char>('0' + high);
    } else {
        writePair(out, high);
        out += 2;
    }
    writePair(out, n - high * 100);
    return out + 2;
}

// Exactly four digits of n < 10000, zeros in front.
char* fourDigits(char* out, std::uint32_t n) {
    const std::uint32_t high = n / 100;
    writePair(out, high);
    writePair(out + 2, n - high * 100);
    return out + 4;
}

char* writeUnsigned(char* out, std::uint64_t n) {
    if (n > UINT32_MAX) {
        int digits = 10;
        for (std::uint64_t rest = n / 10000000000u; rest != 0; rest /= 10) ++digits;
        digitsEndingAt(out + digits, n, digits);
        return out + digits;
    }
    // Most numbers of a line fit 32 bits, whose divisions are cheaper; the
    // halves of a number are worked out side by side, not digit pair after
    // digit pair.
    const auto rest = static_cast<std::uint32_t>(n);
    constexpr std::uint32_t tenThousand = 10000;
    if (rest < tenThousand) return upToFourDigits(out, rest);
    if (rest < tenThousand * tenThousand) {
        const std::uint32_t high = rest / tenThousand;
        return fourDigits(upToFourDigits(out, high), rest - high * tenThousand);
    }
    const std::uint32_t top = rest / (tenThousand * tenThousand);  // 1 to 42
    const std::uint32_t eight = rest - top * (tenThousand * tenThousand);
    const std::uint32_t high = eight / tenThousand;
    return fourDigits(fourDigits(upToFourDigits(out, top), high), eight - high * tenThousand);
}

// The general way: printf's own digits, negative zero turned positive.
char* writeMillivoltsExactly(char* out, double millivolts) {
    char* const end = numbers::writeFixed(out, millivolts, 0, millivoltDecimals);
    constexpr std::string_view negativeZero = "-0.000000";
    if (std::string_view(out, static_cast<std::size_t>(end - out)) != negativeZero) return end;
    std::memcpy(out, negativeZero.data() + 1, negativeZero.size() - 1);
    return end - 1;
}

}  // namespace

char* writeCount(char* out, std::int64_t value) {
    if (value < 0) return numbers::writeInteger(out, value, 0);
    return writeUnsigned(out, static_cast<std::uint64_t>(value));
}

char* writeMillivolts(char* out, double millivolts) {
    const double scaled = std::fabs(millivolts) * decimalScale;
    if (!(scaled < largestQuickScaled)) return writeMillivoltsExactly(out, millivolts);  // NaN too
    // Both the whole part and the fraction are exact (signed conversions:
    // the unsigned ones cost a test and a branch).
    const auto whole64 = static_cast<std::int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole64);
    auto rounded = static_cast<std::uint64_t>(whole64);
    if (std::fabs(fraction - 0.5) <= clearOfHalf) return writeMillivoltsExactly(out, millivolts);
    // Without branches: the fraction and the sign are as likely one way as
    // the other.
    rounded += fraction > 0.5 ? 1 : 0;
    *out = '-';
    out += rounded != 0 && millivolts < 0 ? 1 : 0;
    const std::uint64_t whole = rounded / decimalScaleInteger;
    const auto decimals = static_cast<std::uint32_t>(rounded - whole * decimalScaleInteger);
    if (whole < 10)
        *out++ = static_cast<char>('0' + whole);
    else
        out = writeUnsigned(out, whole);
    *out = '.';
    writePair(out + 1, decimals / 10000);
    writePair(out + 3, decimals / 100 % 100);
    writePair(out + 5, decimals % 100);
    return out + 1 + millivoltDecimals;
}

MillivoltTexts::MillivoltTexts() = default;

char* MillivoltTexts::writeAndKeep(char* out, double millivolts, Kept& slot) {
    char* const end = writeMillivolts(out, millivolts);
    const auto length = static_cast<std::size_t>(end - out);
    if (length < textRoom) {
        std::memcpy(&slot.bits, &millivolts, sizeof slot.bits);
        slot.length = length;
        std::memcpy(slot.text, out, length);
    }
    return end;
}

}  // namespace numbers
