// Fuzzes the integer formatter against printf: the input's first 8 bytes are
// the bits of a double (any pattern: subnormals, infinities, NaNs), the next
// two a width and a number of decimals; both texts must be byte for byte
// the same, and so must the integer conversion of the same bits.
#include "numbers/printfFixed.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t input[10] = {};
    std::memcpy(input, data, size < sizeof input ? size : sizeof input);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(input[i]) << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    const int width = input[8] % (numbers::maxFieldWidth + 1);
    const int decimals = input[9] % (numbers::maxFixedDecimals + 1);

    char expected[400];
    char actual[numbers::maxFixedTextSize];
    int n = std::snprintf(expected, sizeof expected, "%*.*f", width, decimals, value);
    char* end = numbers::writeFixed(actual, value, width, decimals);
    if (n != end - actual || std::memcmp(expected, actual, static_cast<std::size_t>(n)) != 0)
        std::abort();

    std::int64_t integer = 0;
    std::memcpy(&integer, &bits, sizeof integer);
    n = std::snprintf(expected, sizeof expected, "%*lld", width, static_cast<long long>(integer));
    end = numbers::writeInteger(actual, integer, width);
    if (n != end - actual || std::memcmp(expected, actual, static_cast<std::size_t>(n)) != 0)
        std::abort();
    return 0;
}
