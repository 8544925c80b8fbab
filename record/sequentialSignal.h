// One signal decoded straight from the bytes of its file, window after
// window as a reader walks the record from its start to its end: the file is
// read in blocks, each byte once, straight into one buffer small enough to
// stay in the processor's cache; the windows are decoded from there in
// place, and only the signal's own samples of a window are decoded. For a
// signal whose layout is plain (plainSignalLayout.h); SignalReader reads any
// other.
#pragma once

#include "files/osFile.h"
#include "record/plainSignalLayout.h"
#include "record/signalFormat.h"
#include "common/result.h"

#include <cstdint>
#include <memory>

namespace record {

class SequentialSignal {
public:
    static common::Result<SequentialSignal> open(const PlainSignalLayout& layout);

    SequentialSignal(SequentialSignal&& other) noexcept;
    SequentialSignal& operator=(SequentialSignal&& other) noexcept;
    SequentialSignal(const SequentialSignal&) = delete;
    SequentialSignal& operator=(const SequentialSignal&) = delete;
    ~SequentialSignal();

    // Frames the file holds: loads must end at or before this.
    std::int64_t frameCount() const { return layout_.framesAvailable; }

    // Makes the bytes of frames first up to end ready for decode, 0 <= first
    // < end <= frameCount(). Each byte of the file is read once while every
    // load starts at or after the start of the one before; one that goes back
    // reads again from there.
    common::Status load(std::int64_t first, std::int64_t end) {
        const std::int64_t perGroup = layout_.format->samplesPerGroup;
        const std::int64_t firstGroup = streamIndex(first) / perGroup;
        const std::int64_t endGroup = (streamIndex(end - 1) + perGroup) / perGroup;
        // Most loads, inline: the groups are held already.
        if (firstGroup >= bufferGroup_ && endGroup <= bufferGroup_ + bufferGroups_)
            return common::success();
        return refill(firstGroup, endGroup);
    }

    // The signal's samples in frames first up to end (first < end, all within
    // the last load) into out, as SignalReader::readSignal gives them:
    // invalid samples are invalidSampleMark.
    void decode(std::int64_t first, std::int64_t end, int* out) const {
        const SignalFormat& format = *layout_.format;
        const auto streamFirst =
            static_cast<std::size_t>(streamIndex(first) - bufferGroup_ * format.samplesPerGroup);
        decodeEvery(format, buffer_.get(), streamFirst,
                    static_cast<std::size_t>(layout_.samplesPerFrame),
                    static_cast<std::size_t>(end - first), out);
    }

private:
    SequentialSignal(const PlainSignalLayout& layout, files::osFile::Handle handle,
                     std::int64_t size);
    // The place of a frame's sample in the stream of all samples of the file.
    std::int64_t streamIndex(std::int64_t frame) const {
        return frame * layout_.samplesPerFrame + layout_.offsetInFrame;
    }
    // Closes the file.
    void release();
    // Reads on from group `first` so that groups up to end are held.
    common::Status refill(std::int64_t first, std::int64_t end);

    PlainSignalLayout layout_;
    files::osFile::Handle handle_ = files::osFile::invalidHandle;
    std::int64_t fileSize_ = 0;
    // The read blocks: bufferGroups_ whole groups of the file from
    // bufferGroup_ on (the file's last group, when cut short, padded with
    // zeros).
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t bufferCapacity_ = 0;  // bytes, whole groups
    std::int64_t bufferGroup_ = 0;
    std::int64_t bufferGroups_ = 0;
};

}  // namespace record
