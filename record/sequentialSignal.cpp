// The groups of a window cut from the stream of every sample of the file, as
// FrameReader cuts them, and decoded by the format's own decoders.
#include "record/sequentialSignal.h"

#include "record/byteFile.h"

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
// windows are decoded.
constexpr std::size_t blockBytes = 128 * 1024;

// A mapped file's bytes come from memory a cache line at a time, and a
// window's few lines lie too far apart for the processor to fetch them ahead
// by itself: the lines up to this far past each window are asked for early,
// so that the next windows' bytes are there when they are decoded.
constexpr std::int64_t prefetchDistance = 8192;
constexpr std::int64_t cacheLineBytes = 64;

// The mapped pages behind the windows are let go in steps of this many
// bytes, so that the record's length does not show in the memory the
// process holds (a multiple of every page size in use).
constexpr std::int64_t releaseStepBytes = std::int64_t{1} << 20;

void prefetchLine(const std::uint8_t* at) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(at);
#else
    static_cast<void>(at);
#endif
}

}  // namespace

SequentialSignal::SequentialSignal(const PlainSignalLayout& layout, osFile::Handle handle,
                                   std::int64_t size, const std::uint8_t* mapped)
    : layout_(layout), handle_(handle), fileSize_(size), mapped_(mapped) {
    if (mapped_ != nullptr && size > layout_.byteOffset)
        mappedGroups_ = (size - layout_.byteOffset) / layout_.format->bytesPerGroup;
}

SequentialSignal::SequentialSignal(SequentialSignal&& other) noexcept
    : layout_(std::move(other.layout_)),
      handle_(std::exchange(other.handle_, osFile::invalidHandle)),
      fileSize_(other.fileSize_),
      mapped_(std::exchange(other.mapped_, nullptr)),
      mappedGroups_(std::exchange(other.mappedGroups_, 0)),
      buffer_(std::move(other.buffer_)),
      bufferCapacity_(std::exchange(other.bufferCapacity_, 0)),
      held_(std::exchange(other.held_, nullptr)),
      bufferGroup_(other.bufferGroup_),
      bufferGroups_(std::exchange(other.bufferGroups_, 0)),
      prefetched_(other.prefetched_),
      released_(other.released_) {}

SequentialSignal& SequentialSignal::operator=(SequentialSignal&& other) noexcept {
    if (this != &other) {
        release();
        layout_ = std::move(other.layout_);
        handle_ = std::exchange(other.handle_, osFile::invalidHandle);
        fileSize_ = other.fileSize_;
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedGroups_ = std::exchange(other.mappedGroups_, 0);
        buffer_ = std::move(other.buffer_);
        bufferCapacity_ = std::exchange(other.bufferCapacity_, 0);
        held_ = std::exchange(other.held_, nullptr);
        bufferGroup_ = other.bufferGroup_;
        bufferGroups_ = std::exchange(other.bufferGroups_, 0);
        prefetched_ = other.prefetched_;
        released_ = other.released_;
    }
    return *this;
}

SequentialSignal::~SequentialSignal() { release(); }

void SequentialSignal::release() {
    if (mapped_ != nullptr) osFile::unmap(mapped_, fileSize_);
    mapped_ = nullptr;
    if (handle_ != osFile::invalidHandle) osFile::close(handle_);
    handle_ = osFile::invalidHandle;
}

Result<SequentialSignal> SequentialSignal::open(const PlainSignalLayout& layout, Access access) {
    if (const Status regular = checkRegularFile(layout.path); !regular)
        return failure(regular.error);
    const osFile::Handle handle = osFile::openForReading(layout.path);
    if (handle == osFile::invalidHandle) return failure("cannot open signal file " + layout.path);
    const std::int64_t size = osFile::sizeOf(handle);
    if (size < 0) {
        osFile::close(handle);
        return failure("cannot read " + layout.path);
    }
    const std::uint8_t* const mapped =
        access == Access::mapped ? osFile::mapForReading(handle, size) : nullptr;
    return success(SequentialSignal(layout, handle, size, mapped));
}

Status SequentialSignal::loadAfresh(std::int64_t firstGroup, std::int64_t endGroup) {
    if (endGroup <= mappedGroups_) {
        held_ = mapped_ + layout_.byteOffset;
        bufferGroup_ = 0;
        bufferGroups_ = mappedGroups_;
        prefetchAhead(firstGroup, endGroup);
        return success();
    }
    return refill(firstGroup, endGroup);
}

void SequentialSignal::prefetchAhead(std::int64_t firstGroup, std::int64_t endGroup) {
    const std::int64_t groupBytes = layout_.format->bytesPerGroup;
    const std::int64_t mappedEnd = layout_.byteOffset + mappedGroups_ * groupBytes;
    const std::int64_t want =
        std::min(layout_.byteOffset + endGroup * groupBytes + prefetchDistance, mappedEnd);
    const std::int64_t firstByte = layout_.byteOffset + firstGroup * groupBytes;
    if (firstByte - released_ >= releaseStepBytes) {
        const std::int64_t upTo = firstByte / releaseStepBytes * releaseStepBytes;
        osFile::releaseMapped(mapped_, released_, upTo - released_);
        released_ = upTo;
    }
    // A load that jumps ahead leaves the bytes it skipped unfetched.
    prefetched_ = std::max(prefetched_, firstByte);
    // Four lines a step: most windows ask for a dozen or so.
    constexpr std::int64_t stepBytes = 4 * cacheLineBytes;
    for (; prefetched_ + stepBytes <= want; prefetched_ += stepBytes) {
        const std::uint8_t* const at = mapped_ + prefetched_;
        prefetchLine(at);
        prefetchLine(at + cacheLineBytes);
        prefetchLine(at + 2 * cacheLineBytes);
        prefetchLine(at + 3 * cacheLineBytes);
    }
    for (; prefetched_ < want; prefetched_ += cacheLineBytes) prefetchLine(mapped_ + prefetched_);
}

Status SequentialSignal::refill(std::int64_t first, std::int64_t end) {
    const auto groupBytes = static_cast<std::size_t>(layout_.format->bytesPerGroup);
    // Nothing of a mapping is kept: the buffer starts afresh.
    if (held_ != buffer_.get()) bufferGroups_ = 0;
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
    held_ = buffer_.get();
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
        const std::int64_t got = osFile::readAt(handle_, readFrom + done, into + done,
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
