// The groups of a window cut from the stream of every sample of the file, as
// FrameReader cuts them, and decoded by the format's own decoders.
#include "record/sequentialSignal.h"

#include "files/byteFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace record {

using common::failure;
using common::Result;
using common::Status;
using common::success;

namespace {

// Large enough that a system read costs little next to copying its bytes,
// small enough that the bytes are still in the processor's cache when their
// windows are decoded. Read so, beatfile measures a 24-hour record's beats in
// 15 ms, where with the file mapped into memory it took 17.5: the mapping's
// page faults, and the cache misses of windows too far apart for the
// processor to fetch ahead, cost more than the copy.
constexpr std::size_t blockBytes = 128 * 1024;

}  // namespace

SequentialSignal::SequentialSignal(const PlainSignalLayout& layout, files::osFile::Handle handle,
                                   std::int64_t size)
    : layout_(layout), handle_(handle), fileSize_(size) {}

SequentialSignal::SequentialSignal(SequentialSignal&& other) noexcept
    : layout_(std::move(other.layout_)),
      handle_(std::exchange(other.handle_, files::osFile::invalidHandle)),
      fileSize_(other.fileSize_),
      buffer_(std::move(other.buffer_)),
      bufferCapacity_(std::exchange(other.bufferCapacity_, 0)),
      bufferGroup_(other.bufferGroup_),
      bufferGroups_(std::exchange(other.bufferGroups_, 0)) {}

SequentialSignal& SequentialSignal::operator=(SequentialSignal&& other) noexcept {
    if (this != &other) {
        release();
        layout_ = std::move(other.layout_);
        handle_ = std::exchange(other.handle_, files::osFile::invalidHandle);
        fileSize_ = other.fileSize_;
        buffer_ = std::move(other.buffer_);
        bufferCapacity_ = std::exchange(other.bufferCapacity_, 0);
        bufferGroup_ = other.bufferGroup_;
        bufferGroups_ = std::exchange(other.bufferGroups_, 0);
    }
    return *this;
}

SequentialSignal::~SequentialSignal() { release(); }

void SequentialSignal::release() {
    if (handle_ != files::osFile::invalidHandle) files::osFile::close(handle_);
    handle_ = files::osFile::invalidHandle;
}

Result<SequentialSignal> SequentialSignal::open(const PlainSignalLayout& layout) {
    if (const Status regular = files::checkRegularFile(layout.path); !regular)
        return failure(regular.error);
    const files::osFile::Handle handle = files::osFile::openForReading(layout.path);
    if (handle == files::osFile::invalidHandle)
        return failure("cannot open signal file " + layout.path);
    const std::int64_t size = files::osFile::sizeOf(handle);
    if (size < 0) {
        files::osFile::close(handle);
        return failure("cannot read " + layout.path);
    }
    return success(SequentialSignal(layout, handle, size));
}

Status SequentialSignal::refill(std::int64_t first, std::int64_t end) {
    const auto groupBytes = static_cast<std::size_t>(layout_.format->bytesPerGroup);
    const std::size_t wanted =
        std::max(blockBytes / groupBytes, static_cast<std::size_t>(end - first)) * groupBytes;
    if (wanted > bufferCapacity_) {
        std::unique_ptr<std::uint8_t[]> larger(new std::uint8_t[wanted]);
        if (bufferGroups_ > 0)
            std::memcpy(larger.get(), buffer_.get(),
                        static_cast<std::size_t>(bufferGroups_) * groupBytes);
        buffer_ = std::move(larger);
        bufferCapacity_ = wanted;
    }
    // What the buffer holds from `first` on stays; the rest is read.
    const std::int64_t heldEnd = bufferGroup_ + bufferGroups_;
    std::int64_t kept = 0;
    if (first >= bufferGroup_ && first < heldEnd) {
        kept = heldEnd - first;
        std::memmove(buffer_.get(),
                     buffer_.get() + static_cast<std::size_t>(first - bufferGroup_) * groupBytes,
                     static_cast<std::size_t>(kept) * groupBytes);
    }
    bufferGroup_ = first;
    bufferGroups_ = kept;
    const std::int64_t readFrom =
        layout_.byteOffset + (first + kept) * static_cast<std::int64_t>(groupBytes);
    const std::int64_t room =
        static_cast<std::int64_t>(bufferCapacity_) - kept * static_cast<std::int64_t>(groupBytes);
    const std::int64_t count = std::max<std::int64_t>(0, std::min(room, fileSize_ - readFrom));
    std::uint8_t* const into = buffer_.get() + static_cast<std::size_t>(kept) * groupBytes;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t got = files::osFile::readAt(handle_, readFrom + done, into + done,
                                                       static_cast<std::size_t>(count - done));
        if (got <= 0) return failure("cannot read " + layout_.path);
        done += got;
    }
    // A group cut short by the end of the file is padded; its samples that
    // the file holds are whole.
    const std::int64_t groupsRead =
        (count + static_cast<std::int64_t>(groupBytes) - 1) / static_cast<std::int64_t>(groupBytes);
    std::memset(into + count, 0,
                static_cast<std::size_t>(groupsRead) * groupBytes -
                    static_cast<std::size_t>(count));
    bufferGroups_ = kept + groupsRead;
    if (end > bufferGroup_ + bufferGroups_)
        return failure(
            layout_.path + " ends before byte " +
            std::to_string(layout_.byteOffset + end * static_cast<std::int64_t>(groupBytes)));
    return success();
}

}  // namespace record
