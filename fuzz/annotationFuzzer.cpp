// Feeds arbitrary bytes to the annotation reader. Whatever it accepts must
// also come back unchanged through the writer and the reader again, and its
// notes applied at a record frequency give annotations at samples from 0,
// in the order of the file, or one message that names the file.
#include "record/annotation.h"
#include "record/annotationNotes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto annotations = record::parseAnnotations(bytes, "fuzz.atr");
    if (!annotations) return 0;
    const double frequency = size > 0 ? 1.0 + data[0] * 7.5 : 360.0;
    const auto applied = record::applyAnnotationNotes(*annotations, frequency, "fuzz.atr");
    if (!applied) {
        if (applied.error.rfind("fuzz.atr: ", 0) != 0) std::abort();
    } else {
        if (applied->size() > annotations->size()) std::abort();
        for (const auto& annotation : *applied)
            if (annotation.sample < 0) std::abort();
    }
    // Steps between annotations beyond 32 bits have no encoding; the reader
    // can build them from several SKIPs.
    const auto encoded = record::encodeAnnotations(*annotations, "fuzz.atr");
    if (!encoded) return 0;
    const auto again = record::parseAnnotations(*encoded, "fuzz.atr");
    if (!again || *again != *annotations) std::abort();
    return 0;
}
