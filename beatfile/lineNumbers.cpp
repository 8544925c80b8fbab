// Short ways that are exact: a count's digits two at a time, and six decimals
// of a millivolt value from one multiplication whenever its rounding is
// certain; everything else goes to record::writeFixed and writeInteger.
#include "beatfile/lineNumbers.h"

#include "record/fixedDecimal.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace beatfile {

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

int digitCount(std::uint32_t n) {
    // Each comparison goes the same way for most numbers of a file (its
    // sample numbers have as many digits for hours): cheap to guess.
    if (n < 10) return 1;
    if (n < 100) return 2;
    if (n < 1000) return 3;
    if (n < 10000) return 4;
    if (n < 100000) return 5;
    if (n < 1000000) return 6;
    if (n < 10000000) return 7;
    if (n < 100000000) return 8;
    if (n < 1000000000) return 9;
    return 10;
}

void writePair(char* at, std::uint32_t pair) {
    std::memcpy(at, digitPairs + static_cast<std::size_t>(pair) * 2, 2);
}

char* writeUnsigned(char* out, std::uint64_t n) {
    if (n > UINT32_MAX) {
        int digits = 10;
        for (std::uint64_t rest = n / 10000000000u; rest != 0; rest /= 10) ++digits;
        digitsEndingAt(out + digits, n, digits);
        return out + digits;
    }
    // Most numbers of a line fit 32 bits, whose division by 100 is cheaper.
    auto rest = static_cast<std::uint32_t>(n);
    char* const end = out + digitCount(rest);
    char* p = end;
    for (; rest >= 100; rest /= 100) {
        p -= 2;
        writePair(p, rest % 100);
    }
    if (rest >= 10)
        writePair(p - 2, rest);
    else
        p[-1] = static_cast<char>('0' + rest);
    return end;
}

// The general way: printf's own digits, negative zero turned positive.
char* writeMillivoltsExactly(char* out, double millivolts) {
    char* const end = record::writeFixed(out, millivolts, 0, millivoltDecimals);
    constexpr std::string_view negativeZero = "-0.000000";
    if (std::string_view(out, static_cast<std::size_t>(end - out)) != negativeZero) return end;
    std::memcpy(out, negativeZero.data() + 1, negativeZero.size() - 1);
    return end - 1;
}

}  // namespace

char* writeCount(char* out, std::int64_t value) {
    if (value < 0) return record::writeInteger(out, value, 0);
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

}  // namespace beatfile
