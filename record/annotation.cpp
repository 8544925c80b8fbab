// The codes of MIT-format annotation files and the writer; the word layout is
// described in annotation.h, the reader is in annotationReader.cpp.
#include "record/annotation.h"

#include "record/annotationWords.h"

#include <array>
#include <cstddef>
#include <limits>

namespace record {

using common::failure;
using common::Result;
using common::success;


namespace {

using namespace annotationWords;

// Mnemonics indexed by code; a blank for the codes that have none.
constexpr std::array<std::string_view, annotationCode::maxType + 1> mnemonics = {
    "",  "N", "L", "R", "a", "V",  "F", "J", "A", "S", "E", "j", "/", "Q", "~", "",  "|",
    "",  "s", "T", "*", "D", "\"", "=", "p", "B", "^", "t", "+", "u", "?", "!", "[", "]",
    "e", "n", "@", "x", "f", "(",  ")", "r", "",  "",  "",  "",  "",  "",  "",  ""};

// Low byte first, so 0x0405 is stored as 05 04. Bits above the low 16 are lost.
void appendWord(std::string& bytes, unsigned word) {
    bytes.push_back(static_cast<char>(word & 0xff));
    bytes.push_back(static_cast<char>(word >> 8 & 0xff));
}

// The step must be at most 1023, or it would run into the code bits; checkEncodable and the SKIP
// below see to that. Code 1 with step 5 gives 1 * 1024 + 5 = 0x0405.
void appendCodeWord(std::string& bytes, int code, unsigned step) {
    appendWord(bytes, static_cast<unsigned>(code) << codeShift | step);
}

// Returns the first fault found, or an empty string if there is none. It runs before anything of
// the annotation is written, so the casts to unsigned further down get no negative values.
std::string checkEncodable(const Annotation& a) {
    if (a.code < 0 || a.code > annotationCode::maxType)
        return "code " + std::to_string(a.code) + " is not an annotation type";
    if (a.sample < 0) return "negative sample number " + std::to_string(a.sample);
    const std::pair<const char*, int> fields[] = {{"num", a.num},
                                                  {"subtyp", a.subtyp},
                                                  {"chan", a.chan}};
    for (const auto& [name, value] : fields) {
        // These values travel in the 10-bit step of a SUB, CHN or NUM word.
        if (value < 0 || value > maxAnnotationStep)
            return std::string(name) + " " + std::to_string(value) + " outside 0.." +
                   std::to_string(maxAnnotationStep);
    }
    if (a.aux.size() > static_cast<std::size_t>(maxAuxBytes))
        return "auxiliary text of " + std::to_string(a.aux.size()) + " bytes, more than " +
               std::to_string(maxAuxBytes);
    return {};
}

}  // namespace

// The range check guards the array index. The view points at a string literal, so it stays valid
// for the whole run.
std::string_view annotationMnemonic(int code) {
    if (code < 0 || code > annotationCode::maxType) return {};
    return mnemonics[static_cast<std::size_t>(code)];
}

// Keeps the same running time, num and chan that a reader would have at this point, and writes
// only what differs. The type word comes before its SUB, CHN, NUM and AUX words, as those apply to
// the annotation before them.
Result<std::string> encodeAnnotations(const std::vector<Annotation>& annotations,
                                      const std::string& targetName) {
    std::string bytes;
    std::int64_t time = 0;
    int carriedNum = 0;
    int carriedChan = 0;
    for (std::size_t i = 0; i < annotations.size(); ++i) {
        const Annotation& a = annotations[i];
        const std::string where = targetName + ": annotation " + std::to_string(i + 1) + ": ";
        if (const std::string fault = checkEncodable(a); !fault.empty())
            return failure(where + fault);

        // Type 0 with step 0 would read as the end word, so it always takes a
        // step of at least 1, reached through a SKIP when need be.
        const std::int64_t leastStep = a.code == annotationCode::notQrs ? 1 : 0;
        // Negative when annotations are not in time order. Both samples are at least 0, so the
        // subtraction cannot overflow.
        const std::int64_t delta = a.sample - time;
        std::int64_t step = delta;
        // From sample 100 to 2000 this writes SKIP 1900 and then step 0. A type 0 annotation at
        // the current time gets SKIP -1 and step 1, which ends at the same sample.
        if (delta < leastStep || delta > maxAnnotationStep) {
            step = leastStep;
            const std::int64_t skipBy = delta - leastStep;
            // Tested in 64 bits, before the cast below would cut the value to 32.
            if (skipBy < std::numeric_limits<std::int32_t>::min() ||
                skipBy > std::numeric_limits<std::int32_t>::max())
                return failure(where + "step of " + std::to_string(skipBy) +
                               " samples does not fit a SKIP");
            const auto raw = static_cast<std::uint32_t>(skipBy);  // two's complement, modulo 2^32
            // The high half comes first, though each word has its low byte first: 1900 becomes the
            // words 0x0000 and 0x076C.
            appendCodeWord(bytes, annotationCode::skip, 0);
            appendWord(bytes, raw >> 16);
            appendWord(bytes, raw & 0xffff);
        }
        appendCodeWord(bytes, a.code, static_cast<unsigned>(step));
        time = a.sample;

        // subtyp is not carried over, so a 0 needs no word.
        if (a.subtyp != 0)
            appendCodeWord(bytes, annotationCode::sub, static_cast<unsigned>(a.subtyp));
        // A return to 0 also needs a word, or the reader would keep the former channel.
        if (a.chan != carriedChan) {
            appendCodeWord(bytes, annotationCode::chn, static_cast<unsigned>(a.chan));
            carriedChan = a.chan;
        }
        if (a.num != carriedNum) {
            appendCodeWord(bytes, annotationCode::num, static_cast<unsigned>(a.num));
            carriedNum = a.num;
        }
        if (!a.aux.empty()) {
            // The length leaves out the padding byte, so a reader gets the text back exactly.
            appendCodeWord(bytes, annotationCode::aux, static_cast<unsigned>(a.aux.size()));
            bytes += a.aux;
            // Keeps the next word at an even offset: a text of 5 bytes takes up 6.
            if (a.aux.size() % 2 != 0) bytes.push_back('\0');
        }
    }
    // The end word is two zero bytes, and for an empty list it is the whole file.
    appendCodeWord(bytes, annotationCode::notQrs, 0);
    return success(std::move(bytes));
}

}  // namespace record
