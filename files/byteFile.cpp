// Whole files and byte ranges through the system's own calls (osFile.h): no
// stream, locale or filesystem library on the way, which keeps a program
// that reads a few bytes of a record as cheap to start as a C program.
#include "files/byteFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace files {

using common::failure;
using common::Result;
using common::Status;
using common::success;

namespace {

// The buffer of a ByteFile: a first refill as small as a page, doubling
// while the reads run on, up to a size at which a system read costs little
// next to copying its bytes.
constexpr std::size_t smallestRefill = 4096;
constexpr std::size_t largestRefill = 256 * 1024;

// Bytes per read of a whole file whose size is unknown or has changed.
constexpr std::size_t wholeFileChunk = 65536;

// What checkRegularFile and a failed open would say, from what the open found.
Result<osFile::OpenedFile> regularFileOpened(const std::string& path,
                                             const osFile::OpenedFile& opened) {
    if (opened.handle != osFile::invalidHandle) return success(opened);
    if (opened.kind == osFile::PathKind::folder || opened.kind == osFile::PathKind::other)
        return failure(path + " is not a regular file");
    return failure("cannot open " + path);
}

}  // namespace

FileState fileState(const std::string& path) {
    // A folder that happens to carry a record file's name is not that file:
    // the search goes on to the next folder.
    const osFile::PathKind kind = osFile::pathKind(path);
    return kind == osFile::PathKind::missing || kind == osFile::PathKind::folder
               ? FileState::missing
               : FileState::present;
}

Status checkRegularFile(const std::string& path) {
    // A missing file is left to the open that follows, which names it.
    const osFile::PathKind kind = osFile::pathKind(path);
    if (kind == osFile::PathKind::missing || kind == osFile::PathKind::regular) return success();
    return failure(path + " is not a regular file");
}

Result<std::string> readWholeFile(const std::string& path, std::int64_t sizeLimit) {
    return readWholeFile(path, osFile::openRegularForReading(path), sizeLimit);
}

Result<std::string> readWholeFile(const std::string& path, const osFile::OpenedFile& file,
                                  std::int64_t sizeLimit) {
    const Result<osFile::OpenedFile> opened = regularFileOpened(path, file);
    if (!opened) return failure(opened.error);
    const osFile::Handle handle = opened->handle;
    const auto tooLarge = [&] {
        osFile::close(handle);
        return failure(path + " is larger than " + std::to_string(sizeLimit) + " bytes");
    };
    const std::int64_t expected = opened->size;
    if (expected > sizeLimit) return tooLarge();
    std::string bytes;
    // The size is a hint: the file may grow or shrink while it is read.
    bytes.resize(expected > 0 ? static_cast<std::size_t>(expected) + 1 : wholeFileChunk);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() + wholeFileChunk);
        const std::int64_t got = osFile::readAt(handle, static_cast<std::int64_t>(done),
                                                bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            osFile::close(handle);
            return failure("cannot read " + path);
        }
        if (got == 0) break;
        const bool shortRead = static_cast<std::size_t>(got) < bytes.size() - done;
        done += static_cast<std::size_t>(got);
        if (static_cast<std::uint64_t>(done) > static_cast<std::uint64_t>(sizeLimit))
            return tooLarge();
        // A regular file read short exactly at the size it was opened with
        // has ended: no second call to be told so.
        if (shortRead && expected > 0 && done == static_cast<std::size_t>(expected)) break;
    }
    osFile::close(handle);
    bytes.resize(done);
    return success(std::move(bytes));
}

ByteFile::ByteFile(std::string path, osFile::Handle handle, std::int64_t size)
    : path_(std::move(path)), handle_(handle), size_(size), nextRefill_(smallestRefill) {}

ByteFile::ByteFile(ByteFile&& other) noexcept
    : path_(std::move(other.path_)),
      handle_(std::exchange(other.handle_, osFile::invalidHandle)),
      size_(other.size_),
      buffer_(std::move(other.buffer_)),
      bufferCapacity_(std::exchange(other.bufferCapacity_, 0)),
      bufferSize_(std::exchange(other.bufferSize_, 0)),
      bufferStart_(other.bufferStart_),
      nextRefill_(other.nextRefill_) {}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
    if (this != &other) {
        if (handle_ != osFile::invalidHandle) osFile::close(handle_);
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, osFile::invalidHandle);
        size_ = other.size_;
        buffer_ = std::move(other.buffer_);
        bufferCapacity_ = std::exchange(other.bufferCapacity_, 0);
        bufferSize_ = std::exchange(other.bufferSize_, 0);
        bufferStart_ = other.bufferStart_;
        nextRefill_ = other.nextRefill_;
    }
    return *this;
}

ByteFile::~ByteFile() {
    if (handle_ != osFile::invalidHandle) osFile::close(handle_);
}

Result<ByteFile> ByteFile::open(const std::string& path) {
    const Result<osFile::OpenedFile> opened =
        regularFileOpened(path, osFile::openRegularForReading(path));
    if (!opened) return failure(opened.error);
    return success(ByteFile(path, opened->handle, opened->size));
}

Status ByteFile::readFromFile(std::int64_t offset, std::uint8_t* dest, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
        const std::int64_t got = osFile::readAt(handle_, offset + static_cast<std::int64_t>(done),
                                                dest + done, count - done);
        if (got <= 0) return failure("cannot read " + path_);
        done += static_cast<std::size_t>(got);
    }
    return success();
}

Status ByteFile::readAt(std::int64_t offset, std::uint8_t* dest, std::size_t count) {
    if (offset < 0 || offset > size_ || static_cast<std::uint64_t>(size_ - offset) < count)
        return failure(path_ + " ends before byte " +
                       std::to_string(offset + static_cast<std::int64_t>(count)));
    const std::int64_t bufferEnd = bufferStart_ + static_cast<std::int64_t>(bufferSize_);
    if (offset >= bufferStart_ && offset + static_cast<std::int64_t>(count) <= bufferEnd) {
        if (count > 0) std::memcpy(dest, buffer_.get() + (offset - bufferStart_), count);
        return success();
    }
    if (count >= largestRefill) return readFromFile(offset, dest, count);

    // A read a little ahead of the last refill goes on through the file: the
    // next refill takes more at once. One that goes back or leaps far starts
    // small again.
    const bool runsOn = bufferSize_ > 0 && offset >= bufferStart_ &&
                        offset <= bufferEnd + static_cast<std::int64_t>(nextRefill_);
    nextRefill_ = runsOn ? std::min(nextRefill_ * 2, largestRefill) : smallestRefill;
    const std::size_t refill = static_cast<std::size_t>(
        std::min<std::int64_t>(size_ - offset,
                               static_cast<std::int64_t>(std::max(nextRefill_, count))));
    if (refill > bufferCapacity_) {
        buffer_.reset(new std::uint8_t[refill]);
        bufferCapacity_ = refill;
    }
    bufferStart_ = offset;
    bufferSize_ = 0;
    if (const Status read = readFromFile(offset, buffer_.get(), refill); !read) return read;
    bufferSize_ = refill;
    if (count > 0) std::memcpy(dest, buffer_.get(), count);
    return success();
}

}  // namespace files
