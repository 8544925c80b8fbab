// Decoding annotation words as they are read. A modifier word (NUM, SUB, CHN,
// AUX) belongs to the annotation before it, so an annotation is handed out
// only when the next word that is not a modifier has been seen.
#include "record/annotationReader.h"

#include "record/annotationWords.h"
#include "files/byteFile.h"

#include <limits>
#include <utility>

namespace record {

using common::Failure;
using common::failure;
using common::Result;
using common::Status;
using common::success;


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

AnnotationReader::AnnotationReader(OwnedFile file, std::string bytes, std::string sourceName,
                                   std::int64_t byteSize)
    : file_(std::move(file)),
      sourceName_(std::move(sourceName)),
      byteSize_(byteSize),
      buffer_(std::move(bytes)) {
    fileEnded_ = file_.handle() == files::osFile::invalidHandle;
}

Result<AnnotationReader> AnnotationReader::open(const std::string& path) {
    if (const Status regular = files::checkRegularFile(path); !regular)
        return failure(regular.error);
    const files::osFile::Handle handle = files::osFile::openForReading(path);
    if (handle == files::osFile::invalidHandle) return failure("cannot open " + path);
    const std::int64_t size = files::osFile::sizeOf(handle);
    return success(AnnotationReader(OwnedFile(handle), std::string(), path, size > 0 ? size : 0));
}

AnnotationReader AnnotationReader::fromBytes(std::string_view bytes,
                                             const std::string& sourceName) {
    return AnnotationReader(OwnedFile(), std::string(bytes), sourceName,
                            static_cast<std::int64_t>(bytes.size()));
}

bool AnnotationReader::haveAfterRefills(std::size_t count) {
    while (buffer_.size() - position_ < count && !fileEnded_ && !readFailed_) refill();
    return buffer_.size() - position_ >= count;
}

// Reads the next chunk of the file after the bytes not yet decoded, which
// move to the front first.
void AnnotationReader::refill() {
    buffer_.erase(0, position_);
    bufferStart_ += static_cast<std::int64_t>(position_);
    position_ = 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + chunkBytes);
    const std::int64_t got =
        files::osFile::readAt(file_.handle(), bufferStart_ + static_cast<std::int64_t>(kept),
                              &buffer_[kept], chunkBytes);
    buffer_.resize(kept + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got < 0)
        readFailed_ = true;
    else if (got == 0)
        fileEnded_ = true;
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

Result<PlacedAnnotation*> AnnotationReader::advance() {
    for (;;) {
        if (ended_) {
            if (pendingSlot_ < 0) return success<PlacedAnnotation*>(nullptr);
            PlacedAnnotation* last = &slots_[pendingSlot_];
            pendingSlot_ = -1;
            return success(last);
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
            const std::uint32_t raw =
                static_cast<std::uint32_t>(wordAt(0)) << 16 | wordAt(wordBytes);
            constexpr std::int64_t twoTo32 = std::int64_t{1} << 32;
            time_ += raw > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
                         ? static_cast<std::int64_t>(raw) - twoTo32
                         : static_cast<std::int64_t>(raw);
            consume(annotationWords::skipBytes);
            continue;
        }
        if (code > annotationCode::skip) {
            if (pendingSlot_ < 0)
                return failAt(wordOffset,
                              std::string(modifierName(code)) + " word before any annotation");
            Annotation& last = slots_[pendingSlot_].annotation;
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
            return failAt(wordOffset,
                          "code " + std::to_string(code) + " is not an annotation type");
        time_ += step;
        if (time_ < 0)
            return failAt(wordOffset,
                          "annotation at negative sample number " + std::to_string(time_));
        // The slot not handed out last: what the caller got then is no longer needed.
        const int complete = pendingSlot_;
        pendingSlot_ = complete < 0 ? 0 : 1 - complete;
        PlacedAnnotation& placed = slots_[pendingSlot_];
        placed.annotation.sample = time_;
        placed.annotation.code = code;
        placed.annotation.subtyp = 0;
        placed.annotation.chan = carriedChan_;
        placed.annotation.num = carriedNum_;
        placed.annotation.aux.clear();
        placed.byteOffset = wordOffset;
        if (complete >= 0) return success(&slots_[complete]);
    }
}

Result<std::optional<PlacedAnnotation>> AnnotationReader::next() {
    const Result<PlacedAnnotation*> next = advance();
    if (!next) return failure(next.error);
    if (!*next) return success(std::optional<PlacedAnnotation>());
    return success(std::optional<PlacedAnnotation>(**next));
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
