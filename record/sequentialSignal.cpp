// The groups of a window cut from the stream of every sample of the file, as
// FrameReader cuts them, and decoded by the format's own decoders.
#include "record/sequentialSignal.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace record {
namespace {

// Large enough that a system read costs little next to copying its bytes,
// small enough to stay in the processor's cache while its windows are
// decoded; more than ByteFile's largest refill, so that each read goes
// straight into this buffer.
constexpr std::size_t blockBytes = 512 * 1024;

}  // namespace

SequentialSignal::SequentialSignal(const PlainSignalLayout& layout, ByteFile file)
    : layout_(layout), file_(std::move(file)) {}

Result<SequentialSignal> SequentialSignal::open(const PlainSignalLayout& layout) {
    Result<ByteFile> file = ByteFile::open(layout.path);
    if (!file) return failure("cannot open signal file " + layout.path);
    return success(SequentialSignal(layout, std::move(*file)));
}

Result<bool> SequentialSignal::load(std::int64_t first, std::int64_t end) {
    const std::int64_t perGroup = layout_.format->samplesPerGroup;
    const std::int64_t firstGroup = streamIndex(first) / perGroup;
    const std::int64_t endGroup = (streamIndex(end - 1) + perGroup) / perGroup;
    if (firstGroup >= bufferGroup_ && endGroup <= bufferGroup_ + bufferGroups_) return success(true);
    return refill(firstGroup, endGroup);
}

Result<bool> SequentialSignal::refill(std::int64_t first, std::int64_t end) {
    const auto groupBytes = static_cast<std::size_t>(layout_.format->bytesPerGroup);
    const std::size_t wanted = std::max(blockBytes / groupBytes, static_cast<std::size_t>(end - first)) * groupBytes;
    if (wanted > bufferCapacity_) {
        std::unique_ptr<std::uint8_t[]> larger(new std::uint8_t[wanted]);
        if (bufferGroups_ > 0) std::memcpy(larger.get(), buffer_.get(), static_cast<std::size_t>(bufferGroups_) * groupBytes);
        buffer_ = std::move(larger);
        bufferCapacity_ = wanted;
    }
    // What the buffer holds from `first` on stays; the rest is read.
    const std::int64_t heldEnd = bufferGroup_ + bufferGroups_;
    std::int64_t kept = 0;
    if (first >= bufferGroup_ && first < heldEnd) {
        kept = heldEnd - first;
        std::memmove(buffer_.get(), buffer_.get() + static_cast<std::size_t>(first - bufferGroup_) * groupBytes,
                     static_cast<std::size_t>(kept) * groupBytes);
    }
    bufferGroup_ = first;
    bufferGroups_ = kept;
    const std::int64_t readFrom = layout_.byteOffset + (first + kept) * static_cast<std::int64_t>(groupBytes);
    const std::int64_t room = static_cast<std::int64_t>(bufferCapacity_) - kept * static_cast<std::int64_t>(groupBytes);
    const std::int64_t count = std::max<std::int64_t>(0, std::min(room, file_.size() - readFrom));
    std::uint8_t* const into = buffer_.get() + static_cast<std::size_t>(kept) * groupBytes;
    if (const Result<bool> read = file_.readAt(readFrom, into, static_cast<std::size_t>(count)); !read)
        return read;
    // A group cut short by the end of the file is padded; its samples that
    // the file holds are whole.
    const std::int64_t groupsRead = (count + static_cast<std::int64_t>(groupBytes) - 1) / static_cast<std::int64_t>(groupBytes);
    std::memset(into + count, 0, static_cast<std::size_t>(groupsRead) * groupBytes - static_cast<std::size_t>(count));
    bufferGroups_ = kept + groupsRead;
    if (end > bufferGroup_ + bufferGroups_)
        return failure(file_.path() + " ends before byte " +
                       std::to_string(layout_.byteOffset + end * static_cast<std::int64_t>(groupBytes)));
    return success(true);
}

void SequentialSignal::decode(std::int64_t first, std::int64_t end, int* out) const {
    const SignalFormat& format = *layout_.format;
    const auto streamFirst = static_cast<std::size_t>(streamIndex(first) - bufferGroup_ * format.samplesPerGroup);
    const auto count = static_cast<std::size_t>(end - first);
    decodeEvery(format, buffer_.get(), streamFirst, static_cast<std::size_t>(layout_.samplesPerFrame), count, out);
    const int invalid = format.invalidSample;
    for (std::size_t i = 0; i < count; ++i)
        if (out[i] == invalid) out[i] = invalidSampleMark;
}

}  // namespace record
