// Reads and writes MIT-format annotation files; the word layout is described
// in annotation.h.
#include "record/annotation.h"

#include <array>
#include <cstddef>
#include <limits>

namespace record {

namespace {

constexpr int codeShift = 10;
constexpr unsigned stepMask = 0x3ff;      // low 10 bits of a word
constexpr unsigned auxLengthMask = 0xff;  // an AUX step's low 8 bits: the text's length
constexpr std::size_t wordBytes = 2;
constexpr std::size_t skipBytes = 2 * wordBytes;  // the signed 32-bit step after a SKIP word
constexpr int firstReservedCode = annotationCode::maxType + 1;

// Mnemonics indexed by code; a blank for the codes that have none.
constexpr std::array<std::string_view, annotationCode::maxType + 1> mnemonics = {
    "",  "N", "L", "R", "a", "V",  "F", "J", "A", "S", "E", "j", "/", "Q", "~", "",  "|",
    "",  "s", "T", "*", "D", "\"", "=", "p", "B", "^", "t", "+", "u", "?", "!", "[", "]",
    "e", "n", "@", "x", "f", "(",  ")", "r", "",  "",  "",  "",  "",  "",  "",  ""};

unsigned wordAt(std::string_view bytes, std::size_t offset) {
    // Little-endian: the low byte first.
    return static_cast<unsigned char>(bytes[offset]) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[offset + 1])) << 8;
}

// The two words after a SKIP word: the high 16 bits first, each word
// little-endian, together a two's-complement 32-bit number.
std::int64_t skipStepAt(std::string_view bytes, std::size_t offset) {
    const std::uint32_t raw =
        static_cast<std::uint32_t>(wordAt(bytes, offset)) << 16 | wordAt(bytes, offset + wordBytes);
    constexpr std::int64_t twoTo32 = std::int64_t{1} << 32;
    return raw > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
               ? static_cast<std::int64_t>(raw) - twoTo32
               : static_cast<std::int64_t>(raw);
}

std::string at(const std::string& sourceName, std::size_t offset) {
    return sourceName + ": byte " + std::to_string(offset) + ": ";
}

const char* modifierName(int code) {
    switch (code) {
        case annotationCode::num: return "NUM";
        case annotationCode::sub: return "SUB";
        case annotationCode::chn: return "CHN";
        default: return "AUX";
    }
}

void appendWord(std::string& bytes, unsigned word) {
    bytes.push_back(static_cast<char>(word & 0xff));
    bytes.push_back(static_cast<char>(word >> 8 & 0xff));
}

void appendCodeWord(std::string& bytes, int code, unsigned step) {
    appendWord(bytes, static_cast<unsigned>(code) << codeShift | step);
}

std::string checkEncodable(const Annotation& a) {
    if (a.code < 0 || a.code > annotationCode::maxType)
        return "code " + std::to_string(a.code) + " is not an annotation type";
    if (a.sample < 0) return "negative sample number " + std::to_string(a.sample);
    const std::pair<const char*, int> fields[] = {{"num", a.num}, {"subtyp", a.subtyp}, {"chan", a.chan}};
    for (const auto& [name, value] : fields) {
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

bool isBeat(int code) {
    switch (code) {
        case annotationCode::normal:
        case annotationCode::leftBundleBranchBlock:
        case annotationCode::rightBundleBranchBlock:
        case annotationCode::aberrated:
        case annotationCode::ventricularPremature:
        case annotationCode::fusion:
        case annotationCode::nodalPremature:
        case annotationCode::atrialPremature:
        case annotationCode::supraventricularPremature:
        case annotationCode::ventricularEscape:
        case annotationCode::nodalEscape:
        case annotationCode::paced:
        case annotationCode::unclassifiable:
        case annotationCode::bundleBranchBlock:
        case annotationCode::learning:
        case annotationCode::ventricularFlutterWave:
        case annotationCode::atrialEscape:
        case annotationCode::supraventricularEscape:
        case annotationCode::pacedFusion:
        case annotationCode::rOnT: return true;
        default: return false;
    }
}

std::string_view annotationMnemonic(int code) {
    if (code < 0 || code > annotationCode::maxType) return {};
    return mnemonics[static_cast<std::size_t>(code)];
}

Result<std::vector<Annotation>> parseAnnotations(std::string_view bytes, const std::string& sourceName) {
    std::vector<Annotation> annotations;
    std::int64_t time = 0;
    int carriedNum = 0;
    int carriedChan = 0;
    std::size_t offset = 0;
    for (;;) {
        if (offset == bytes.size())
            return failure(at(sourceName, offset) + "cut short: the file ends before its end word");
        if (bytes.size() - offset < wordBytes)
            return failure(at(sourceName, offset) + "cut short: half a word at the end of the file");
        const std::size_t wordOffset = offset;
        const unsigned word = wordAt(bytes, offset);
        offset += wordBytes;
        const int code = static_cast<int>(word >> codeShift);
        const unsigned step = word & stepMask;

        if (code == annotationCode::notQrs && step == 0) return success(std::move(annotations));
        if (code == annotationCode::skip) {
            if (bytes.size() - offset < skipBytes)
                return failure(at(sourceName, wordOffset) + "cut short: SKIP without its 32-bit step");
            time += skipStepAt(bytes, offset);
            offset += skipBytes;
            continue;
        }
        if (code > annotationCode::skip) {
            if (annotations.empty())
                return failure(at(sourceName, wordOffset) + modifierName(code) +
                               " word before any annotation");
            Annotation& last = annotations.back();
            const int value = static_cast<int>(step);
            if (code == annotationCode::num) {
                last.num = carriedNum = value;
            } else if (code == annotationCode::sub) {
                last.subtyp = value;
            } else if (code == annotationCode::chn) {
                last.chan = carriedChan = value;
            } else {
                const std::size_t length = step & auxLengthMask;
                const std::size_t padded = length + length % 2;
                if (bytes.size() - offset < padded)
                    return failure(at(sourceName, wordOffset) + "cut short: AUX announces " +
                                   std::to_string(length) + " bytes of text");
                last.aux.assign(bytes.substr(offset, length));
                offset += padded;
            }
            continue;
        }
        if (code >= firstReservedCode)
            return failure(at(sourceName, wordOffset) + "code " + std::to_string(code) +
                           " is not an annotation type");
        time += step;
        if (time < 0)
            return failure(at(sourceName, wordOffset) + "annotation at negative sample number " +
                           std::to_string(time));
        Annotation annotation;
        annotation.sample = time;
        annotation.code = code;
        annotation.chan = carriedChan;
        annotation.num = carriedNum;
        annotations.push_back(std::move(annotation));
    }
}

Result<std::string> encodeAnnotations(const std::vector<Annotation>& annotations,
                                      const std::string& targetName) {
    std::string bytes;
    std::int64_t time = 0;
    int carriedNum = 0;
    int carriedChan = 0;
    for (std::size_t i = 0; i < annotations.size(); ++i) {
        const Annotation& a = annotations[i];
        const std::string where = targetName + ": annotation " + std::to_string(i + 1) + ": ";
        if (const std::string fault = checkEncodable(a); !fault.empty()) return failure(where + fault);

        // Type 0 with step 0 would read as the end word, so it always takes a
        // step of at least 1, reached through a SKIP when need be.
        const std::int64_t leastStep = a.code == annotationCode::notQrs ? 1 : 0;
        const std::int64_t delta = a.sample - time;
        std::int64_t step = delta;
        if (delta < leastStep || delta > maxAnnotationStep) {
            step = leastStep;
            const std::int64_t skipBy = delta - leastStep;
            if (skipBy < std::numeric_limits<std::int32_t>::min() ||
                skipBy > std::numeric_limits<std::int32_t>::max())
                return failure(where + "step of " + std::to_string(skipBy) + " samples does not fit a SKIP");
            const auto raw = static_cast<std::uint32_t>(skipBy);  // two's complement, modulo 2^32
            appendCodeWord(bytes, annotationCode::skip, 0);
            appendWord(bytes, raw >> 16);
            appendWord(bytes, raw & 0xffff);
        }
        appendCodeWord(bytes, a.code, static_cast<unsigned>(step));
        time = a.sample;

        if (a.subtyp != 0) appendCodeWord(bytes, annotationCode::sub, static_cast<unsigned>(a.subtyp));
        if (a.chan != carriedChan) {
            appendCodeWord(bytes, annotationCode::chn, static_cast<unsigned>(a.chan));
            carriedChan = a.chan;
        }
        if (a.num != carriedNum) {
            appendCodeWord(bytes, annotationCode::num, static_cast<unsigned>(a.num));
            carriedNum = a.num;
        }
        if (!a.aux.empty()) {
            appendCodeWord(bytes, annotationCode::aux, static_cast<unsigned>(a.aux.size()));
            bytes += a.aux;
            if (a.aux.size() % 2 != 0) bytes.push_back('\0');
        }
    }
    appendCodeWord(bytes, annotationCode::notQrs, 0);
    return success(std::move(bytes));
}

}  // namespace record
