// Reads an MIT-format annotation file one annotation at a time, through a
// buffer of a fixed size: memory stays the same for a file of any length.
#pragma once

#include "common/result.h"
#include "record/annotation.h"
#include "files/osFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace record {

struct PlacedAnnotation {
    Annotation annotation;        // with the NUM, SUB, CHN and AUX words that follow it
    std::int64_t byteOffset = 0;  // of the annotation's own word, for messages
};

class AnnotationReader {
public:
    // A regular file only: a FIFO or a device is refused before it is opened,
    // so that nothing waits for a writer that never comes.
    static common::Result<AnnotationReader> open(const std::string& path);
    // Bytes held in memory; sourceName names them in messages.
    static AnnotationReader fromBytes(std::string_view bytes, const std::string& sourceName);

    const std::string& sourceName() const { return sourceName_; }
    // The file's size when it was opened (the bytes' for bytes in memory):
    // a bound on how many annotations it can hold, two bytes each at least.
    std::int64_t byteSize() const { return byteSize_; }

    // The next annotation, complete with its modifier words; none after the
    // end word. Errors name the source and the byte offset of the word at
    // fault, as parseAnnotations describes.
    common::Result<std::optional<PlacedAnnotation>> next();

    // The same without a copy: the annotation stays in the reader, and may be
    // changed there, until the next call; nullptr after the end word. For a
    // reader that walks a long file and keeps little of each annotation.
    common::Result<PlacedAnnotation*> advance();

private:
    // Closes the file when the reader goes; moves with the reader.
    class OwnedFile {
    public:
        OwnedFile() = default;
        explicit OwnedFile(files::osFile::Handle handle) : handle_(handle) {}
        OwnedFile(OwnedFile&& other) noexcept
            : handle_(std::exchange(other.handle_, files::osFile::invalidHandle)) {}
        OwnedFile& operator=(OwnedFile&& other) noexcept {
            std::swap(handle_, other.handle_);
            return *this;
        }
        OwnedFile(const OwnedFile&) = delete;
        OwnedFile& operator=(const OwnedFile&) = delete;
        ~OwnedFile() {
            if (handle_ != files::osFile::invalidHandle) files::osFile::close(handle_);
        }
        files::osFile::Handle handle() const { return handle_; }

    private:
        files::osFile::Handle handle_ = files::osFile::invalidHandle;
    };

    AnnotationReader(OwnedFile file, std::string bytes, std::string sourceName,
                     std::int64_t byteSize);

    // At least count unread bytes in the buffer, reading on as needed; false
    // when the file ends first (or cannot be read: readFailed_).
    bool have(std::size_t count) {
        return buffer_.size() - position_ >= count || haveAfterRefills(count);
    }
    bool haveAfterRefills(std::size_t count);
    void refill();
    unsigned wordAt(std::size_t index) const;  // index counts from the first unread byte
    std::int64_t offset() const { return bufferStart_ + static_cast<std::int64_t>(position_); }
    void consume(std::size_t count) { position_ += count; }
    common::Failure failAt(std::int64_t byteOffset, const std::string& what) const;
    common::Failure cutShortOrUnreadable(std::int64_t byteOffset, const std::string& what) const;

    OwnedFile file_;  // none for bytes held in memory
    std::string sourceName_;
    std::int64_t byteSize_ = 0;
    std::string buffer_;
    std::size_t position_ = 0;      // first unread byte of buffer_
    std::int64_t bufferStart_ = 0;  // the file offset of buffer_[0]
    bool fileEnded_ = false;        // every byte of the file is in buffer_ or decoded
    bool readFailed_ = false;

    // An annotation is complete only when the next word that is not one of
    // its modifiers has been read, so two take turns: the one handed out last
    // and the one whose modifiers may still follow.
    PlacedAnnotation slots_[2];
    int pendingSlot_ = -1;  // the slot of the annotation that may still get modifiers; -1 none
    bool ended_ = false;
    std::int64_t time_ = 0;
    int carriedNum_ = 0;
    int carriedChan_ = 0;
};

}  // namespace record
