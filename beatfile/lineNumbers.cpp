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
constexpr double clearOfHalf = 1.0 / 1024;               // 2^-10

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
    int count = 1;
    for (std::uint32_t power = 10; count < 10 && n >= power; power *= 10) ++count;
    return count;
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
        std::memcpy(p, digitPairs + static_cast<std::size_t>(rest % 100) * 2, 2);
    }
    if (rest >= 10) {
        p -= 2;
        std::memcpy(p, digitPairs + static_cast<std::size_t>(rest) * 2, 2);
    } else {
        *--p = static_cast<char>('0' + rest);
    }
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
    // Both the whole part and the fraction are exact.
    auto rounded = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(rounded);
    if (std::fabs(fraction - 0.5) <= clearOfHalf) return writeMillivoltsExactly(out, millivolts);
    if (fraction > 0.5) ++rounded;
    if (rounded != 0 && millivolts < 0) *out++ = '-';
    out = writeUnsigned(out, rounded / decimalScaleInteger);
    *out++ = '.';
    digitsEndingAt(out + millivoltDecimals, rounded % decimalScaleInteger, millivoltDecimals);
    return out + millivoltDecimals;
}

}  // namespace beatfile
