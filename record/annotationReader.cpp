// Decoding annotation words as they are read. A modifier word (NUM, SUB, CHN,
// AUX) belongs to the annotation before it, so an annotation is handed out
// only when the next word that is not a modifier has been seen.
#include "record/annotationReader.h"

#include "record/annotationWords.h"
#include "record/byteFile.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

namespace record {

using namespace annotationWords;

namespace {

constexpr std::size_t chunkBytes = 64 * 1024;

const char* modifierName(int code) {
    switch (code) {
        case annotationCode::num: return "NUM";
        case annotationCode::sub: return "SUB";
        case annotationCode::chn: return "CHN";
        default: return "AUX";
    }
}

}  // namespace

AnnotationReader::AnnotationReader(std::unique_ptr<std::istream> in, std::string sourceName)
    : in_(std::move(in)), sourceName_(std::move(sourceName)) {}

Result<AnnotationReader> AnnotationReader::open(const std::string& path) {
    if (const Result<bool> regular = checkRegularFile(path); !regular) return failure(regular.error);
    auto file = std::make_unique<std::ifstream>(std::filesystem::u8path(path), std::ios::binary);
    if (!*file) return failure("cannot open " + path);
    return success(AnnotationReader(std::move(file), path));
}

AnnotationReader AnnotationReader::fromBytes(std::string_view bytes, const std::string& sourceName) {
    return AnnotationReader(std::make_unique<std::istringstream>(std::string(bytes)), sourceName);
}

bool AnnotationReader::have(std::size_t count) {
    while (buffer_.size() - position_ < count && !readFailed_ && *in_) {
        // The bytes already decoded are dropped before more are read.
        buffer_.erase(0, position_);
        bufferStart_ += static_cast<std::int64_t>(position_);
        position_ = 0;
        char chunk[chunkBytes];
        in_->read(chunk, sizeof chunk);
        buffer_.append(chunk, static_cast<std::size_t>(in_->gcount()));
        if (in_->bad()) readFailed_ = true;
    }
    return buffer_.size() - position_ >= count;
}

unsigned AnnotationReader::wordAt(std::size_t index) const {
    // Little-endian: the low byte first.
    const std::size_t at = position_ + index;
    return static_cast<unsigned char>(buffer_[at]) |
           static_cast<unsigned>(static_cast<unsigned char>(buffer_[at + 1])) << 8;
}

Failure AnnotationReader::failAt(std::int64_t byteOffset, const std::string& what) const {
    return failure(sourceName_ + ": byte " + std::to_string(byteOffset) + ": " + what);
}

Failure AnnotationReader::cutShortOrUnreadable(std::int64_t byteOffset,
                                               const std::string& what) const {
    if (readFailed_) return failure("cannot read " + sourceName_);
    return failAt(byteOffset, "cut short: " + what);
}

Result<std::optional<PlacedAnnotation>> AnnotationReader::next() {
    for (;;) {
        if (ended_) {
            std::optional<PlacedAnnotation> last = std::move(pending_);
            pending_.reset();
            return success(std::move(last));
        }
        const std::int64_t wordOffset = offset();
        if (!have(wordBytes)) {
            if (buffer_.size() == position_)
                return cutShortOrUnreadable(wordOffset, "the file ends before its end word");
            return cutShortOrUnreadable(wordOffset, "half a word at the end of the file");
        }
        const unsigned word = wordAt(0);
        consume(wordBytes);
        const int code = static_cast<int>(word >> codeShift);
        const unsigned step = word & stepMask;

        if (code == annotationCode::notQrs && step == 0) {
            ended_ = true;
            continue;
        }
        if (code == annotationCode::skip) {
            if (!have(annotationWords::skipBytes))
                return cutShortOrUnreadable(wordOffset, "SKIP without its 32-bit step");
            // The high 16 bits first, each word little-endian, together a
            // two's-complement 32-bit number.
            const std::uint32_t raw = static_cast<std::uint32_t>(wordAt(0)) << 16 | wordAt(wordBytes);
            constexpr std::int64_t twoTo32 = std::int64_t{1} << 32;
            time_ += raw > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
                         ? static_cast<std::int64_t>(raw) - twoTo32
                         : static_cast<std::int64_t>(raw);
            consume(annotationWords::skipBytes);
            continue;
        }
        if (code > annotationCode::skip) {
            if (!pending_)
                return failAt(wordOffset,
                              std::string(modifierName(code)) + " word before any annotation");
            Annotation& last = pending_->annotation;
            const int value = static_cast<int>(step);
            if (code == annotationCode::num) {
                last.num = carriedNum_ = value;
            } else if (code == annotationCode::sub) {
                last.subtyp = value;
            } else if (code == annotationCode::chn) {
                last.chan = carriedChan_ = value;
            } else {
                const std::size_t length = step & auxLengthMask;
                const std::size_t padded = length + length % 2;
                if (!have(padded))
                    return cutShortOrUnreadable(wordOffset, "AUX announces " +
                                                                std::to_string(length) +
                                                                " bytes of text");
                last.aux.assign(buffer_, position_, length);
                consume(padded);
            }
            continue;
        }
        if (code >= firstReservedCode)
            return failAt(wordOffset, "code " + std::to_string(code) + " is not an annotation type");
        time_ += step;
        if (time_ < 0)
            return failAt(wordOffset,
                          "annotation at negative sample number " + std::to_string(time_));
        PlacedAnnotation annotation;
        annotation.annotation.sample = time_;
        annotation.annotation.code = code;
        annotation.annotation.chan = carriedChan_;
        annotation.annotation.num = carriedNum_;
        annotation.byteOffset = wordOffset;
        std::optional<PlacedAnnotation> complete = std::exchange(pending_, std::move(annotation));
        if (complete) return success(std::move(complete));
    }
}

Result<std::vector<Annotation>> parseAnnotations(std::string_view bytes,
                                                 const std::string& sourceName) {
    AnnotationReader reader = AnnotationReader::fromBytes(bytes, sourceName);
    std::vector<Annotation> annotations;
    for (;;) {
        Result<std::optional<PlacedAnnotation>> next = reader.next();
        if (!next) return failure(next.error);
        if (!*next) return success(std::move(annotations));
        annotations.push_back(std::move((*next)->annotation));
    }
}

}  // namespace record
