// Feeds arbitrary bytes to the annotation reader. Whatever it accepts must
// also come back unchanged through the writer and the reader again.
#include "record/annotation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto annotations = record::parseAnnotations(bytes, "fuzz.atr");
    if (!annotations) return 0;
    // Steps between annotations beyond 32 bits have no encoding; the reader
    // can build them from several SKIPs.
    const auto encoded = record::encodeAnnotations(*annotations, "fuzz.atr");
    if (!encoded) return 0;
    const auto again = record::parseAnnotations(*encoded, "fuzz.atr");
    if (!again || *again != *annotations) std::abort();
    return 0;
}
