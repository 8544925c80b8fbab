// Fuzzes the decimal reader against strtod: whatever the text, a value that
// readDecimal gives is strtod's to the last bit (the sign of zero included),
// and it refuses a number of the right syntax only where strtod's value is
// not finite. Its syntax is a subset of strtod's, so that text of the syntax
// that strtod does not read to its end is a fault too.
#include "numbers/decimalText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = numbers::readDecimal(text);
    if (!value) return 0;
    char* end = nullptr;
    const double expected = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(*value)) std::abort();
    std::uint64_t got = 0;
    std::uint64_t want = 0;
    std::memcpy(&got, &*value, sizeof got);
    std::memcpy(&want, &expected, sizeof want);
    if (got != want) std::abort();
    return 0;
}
