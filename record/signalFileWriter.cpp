// Piecewise encoding through the same format table that writeRecord uses,
// so that a record written in pieces has the bytes of one written whole.
#include "record/signalFileWriter.h"

#include "files/osFile.h"

#include <filesystem>
#include <utility>

namespace record {

using common::failure;
using common::Result;
using common::Status;
using common::success;

namespace {

// Turns pieces of per-signal samples into one encoded file while keeping the running totals its
// header needs. Each append adds to the sums and frame count, interleaves the piece behind the
// samples carried over, and writes only whole groups. finish must come last, since it writes the
// carried rest as a cut group; summarize then reports the totals.
constexpr unsigned lowSixteenBits = 0xFFFFu;
constexpr unsigned signBit = 0x8000u;

}  // namespace

SignalFileWriter::SignalFileWriter(std::string path, const SignalFormat& format,
                                   std::size_t signalCount, std::ofstream out)
    : path_(std::move(path)),
      format_(&format),
      out_(std::move(out)),
      initialValues_(signalCount, 0),
      sums_(signalCount, 0u) {}

Result<SignalFileWriter> SignalFileWriter::create(const std::string& path, int formatCode,
                                                  std::size_t signalCount) {
    // The result points into a constant table, so the writer can keep the pointer for its whole
    // life.
    const SignalFormat* format = findSignalFormat(formatCode);
    if (!format)
        return failure("signal format " + std::to_string(formatCode) + " is not supported");
    if (!isWritable(*format))
        return failure("signal format " + std::to_string(formatCode) + " is read only");
    // Opening with trunc empties an existing file, so both format checks come first.
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    if (!out) return failure("cannot create " + path + ": " + files::osFile::lastFailureReason());
    return success(SignalFileWriter(path, *format, signalCount, std::move(out)));
}

Status SignalFileWriter::append(const std::vector<std::vector<int>>& bySignal) {
    if (bySignal.size() != sums_.size())
        return failure(path_ + ": " + std::to_string(sums_.size()) + " signals, samples for " +
                       std::to_string(bySignal.size()));
    const std::size_t length = bySignal.empty() ? 0 : bySignal.front().size();
    for (const std::vector<int>& signal : bySignal)
        if (signal.size() != length) return failure(path_ + ": signals of unequal length");
    // Leaving here keeps front() off empty vectors and lets the first piece with samples set the
    // initial values.
    if (length == 0) return success();
    for (std::size_t s = 0; s < bySignal.size(); ++s) {
        if (frames_ == 0) initialValues_[s] = bySignal[s].front();
        // A negative sample wraps modulo 2^32, a multiple of 2^16, so the masked sum stays right:
        // 5 plus -6 gives 0xFFFF.
        for (const int sample : bySignal[s])
            sums_[s] = (sums_[s] + static_cast<unsigned>(sample)) & lowSixteenBits;
    }
    frames_ += static_cast<std::int64_t>(length);

    std::vector<int> samples = std::move(pending_);
    pending_.clear();
    const std::vector<int> frames = interleaveFrames(bySignal);
    samples.insert(samples.end(), frames.begin(), frames.end());
    // With format 212 and three signals, one frame gives 3 samples: 2 are written and 1 waits. The
    // next frame makes 4, and all go out.
    const std::size_t whole =
        samples.size() - samples.size() % static_cast<std::size_t>(format_->samplesPerGroup);
    // The tail must be copied before resize drops it.
    pending_.assign(samples.begin() + static_cast<std::ptrdiff_t>(whole), samples.end());
    samples.resize(whole);
    return writeEncoded(samples);
}

Status SignalFileWriter::writeEncoded(const std::vector<int>& samples) {
    const Result<std::vector<std::uint8_t>> bytes = encodeSamples(*format_, samples);
    if (!bytes) return failure(path_ + ": " + bytes.error);
    out_.write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    if (!out_) return failure("cannot write " + path_);
    return success();
}

Status SignalFileWriter::finish() {
    if (!pending_.empty()) {
        const std::vector<int> last = std::move(pending_);
        pending_.clear();
        if (auto written = writeEncoded(last); !written) return written;
    }
    // Closing flushes the stream's buffer, so a late write failure shows only in the check after
    // it.
    out_.close();
    if (!out_) return failure("cannot write " + path_);
    return success();
}

void SignalFileWriter::summarize(RecordHeader& header) const {
    for (std::size_t s = 0; s < sums_.size() && s < header.signals.size(); ++s) {
        header.signals[s].initialValue = initialValues_[s];
        // Maps the 16-bit sum to its signed value without a branch: 0xFFFF becomes 0x7FFF, less
        // 32768 is -1; 5 stays 5.
        header.signals[s].checksum =
            static_cast<int>(sums_[s] ^ signBit) - static_cast<int>(signBit);
    }
    header.sampleCount = frames_;
}

}  // namespace record
