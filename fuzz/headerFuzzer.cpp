// Fuzzes the header parser with arbitrary text. A header it accepts must
// survive a round trip through formatHeader: written, read back, written
// again to the same text.
#include "record/header.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>(data[i]);

    const common::Result<record::RecordHeader> header = record::parseHeader(text, "fuzz.hea");
    if (!header) {
        if (header.error.rfind("fuzz.hea", 0) != 0) std::abort();  // every message names the file
        return 0;
    }
    const std::string written = record::formatHeader(*header);
    const common::Result<record::RecordHeader> back = record::parseHeader(written, "fuzz.hea");
    if (!back || record::formatHeader(*back) != written) std::abort();
    return 0;
}
