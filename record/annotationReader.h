// Reads an MIT-format annotation file one annotation at a time, through a
// buffer of a fixed size: memory stays the same for a file of any length.
#pragma once

#include "record/annotation.h"
#include "record/result.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace record {

struct PlacedAnnotation {
    Annotation annotation;       // with the NUM, SUB, CHN and AUX words that follow it
    std::int64_t byteOffset = 0;  // of the annotation's own word, for messages
};

class AnnotationReader {
public:
    // A regular file only: a FIFO or a device is refused before it is opened,
    // so that nothing waits for a writer that never comes.
    static Result<AnnotationReader> open(const std::string& path);
    // Bytes held in memory; sourceName names them in messages.
    static AnnotationReader fromBytes(std::string_view bytes, const std::string& sourceName);

    const std::string& sourceName() const { return sourceName_; }

    // The next annotation, complete with its modifier words; none after the
    // end word. Errors name the source and the byte offset of the word at
    // fault, as parseAnnotations describes.
    Result<std::optional<PlacedAnnotation>> next();

private:
    AnnotationReader(std::unique_ptr<std::istream> in, std::string sourceName);

    // At least count unread bytes in the buffer, reading on as needed; false
    // when the file ends first (or cannot be read: readFailed_).
    bool have(std::size_t count);
    unsigned wordAt(std::size_t index) const;  // index counts from the first unread byte
    std::int64_t offset() const { return bufferStart_ + static_cast<std::int64_t>(position_); }
    void consume(std::size_t count) { position_ += count; }
    Failure failAt(std::int64_t byteOffset, const std::string& what) const;
    Failure cutShortOrUnreadable(std::int64_t byteOffset, const std::string& what) const;

    std::unique_ptr<std::istream> in_;
    std::string sourceName_;
    std::string buffer_;
    std::size_t position_ = 0;       // first unread byte of buffer_
    std::int64_t bufferStart_ = 0;   // the file offset of buffer_[0]
    bool readFailed_ = false;

    std::optional<PlacedAnnotation> pending_;  // read, but its modifiers may still follow
    bool ended_ = false;
    std::int64_t time_ = 0;
    int carriedNum_ = 0;
    int carriedChan_ = 0;
};

}  // namespace record
