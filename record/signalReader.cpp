// Reading windows of samples: which file and which byte each sample lives in,
// and reading only the bytes of the window.
#include "record/signalReader.h"

#include "common/messageText.h"
#include "numbers/decimalText.h"
#include "record/pathSyntax.h"
#include "record/recordSearch.h"
#include "record/timeString.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace record {

using common::failure;
using common::Result;
using common::Status;
using common::success;


namespace {

// Where the headers of a multi-segment record's segments are looked for: the
// master header's folder first.
std::vector<std::string> segmentFolders(const std::string& signalFolder,
                                        const std::vector<std::string>& searchFolders) {
    std::vector<std::string> folders{signalFolder};
    for (const std::string& folder : searchFolders)
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    return folders;
}

Result<OpenedRecord> openHeader(const std::string& recordName,
                                const std::vector<std::string>& searchFolders) {
    Result<FoundHeader> found = findHeader(recordName, searchFolders);
    if (!found) return failure(found.error);
    Result<RecordHeader> header = parseHeader(found->text, found->path);
    if (!header) return failure(header.error);
    return success(
        OpenedRecord{found->path, found->signalFolder, std::move(*header), false, searchFolders});
}

bool isGap(const SegmentSpec& segment) { return segment.recordName == gapSegmentName; }

// The mean of a frame's samples of one signal, rounded half up, as WFDB's
// sampler gives it at low resolution; invalid when any of them is.
int frameMean(const int* samples, int count) {
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        if (samples[i] == invalidSampleMark) return invalidSampleMark;
        sum += samples[i];
    }
    const std::int64_t twice = 2 * sum + count;
    const std::int64_t divisor = 2 * std::int64_t{count};
    std::int64_t mean = twice / divisor;
    if (twice % divisor != 0 && twice < 0) --mean;  // floor, not toward zero
    return static_cast<int>(mean);
}

// A variable layout's samples are in the layout header's units: a segment
// whose signal has another gain or baseline has its samples rescaled to
// them, rounded to the nearest unit (halves up).
void rescaleToLayout(const SignalSpec& inSegment, const SignalSpec& inLayout,
                     std::vector<int>& samples) {
    if (inSegment.adcGain == inLayout.adcGain && inSegment.baseline == inLayout.baseline) return;
    const double scale = inLayout.adcGain / inSegment.adcGain;
    for (int& sample : samples) {
        if (sample == invalidSampleMark) continue;
        const double value =
            std::floor((sample - inSegment.baseline) * scale + inLayout.baseline + 0.5);
        sample = value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()
                     ? invalidSampleMark
                     : static_cast<int>(value);
    }
}

}  // namespace

Result<OpenedRecord> openRecord(const std::string& recordName,
                                const std::vector<std::string>& searchFolders) {
    Result<OpenedRecord> record = openHeader(recordName, searchFolders);
    if (!record || record->header.segments.empty()) return record;

    RecordHeader& header = record->header;
    const std::vector<SegmentSpec>& segments = header.segments;
    std::int64_t frames = 0;
    for (const SegmentSpec& segment : segments) {
        if (segment.sampleCount > maxSampleNumber - frames)
            return failure(record->headerPath + ": the segments hold too many samples");
        frames += segment.sampleCount;
    }
    if (header.sampleCount == 0) header.sampleCount = frames;
    // The layout header, or the first segment with samples, names the signals.
    record->variableLayout = !isGap(segments.front()) && segments.front().sampleCount == 0;
    const SegmentSpec* describing = nullptr;
    for (const SegmentSpec& segment : segments)
        if (!isGap(segment) && (record->variableLayout || segment.sampleCount > 0)) {
            describing = &segment;
            break;
        }
    if (!describing) return record;  // only gaps: a record without signals
    const Result<OpenedRecord> layout =
        openHeader(describing->recordName, segmentFolders(record->signalFolder, searchFolders));
    if (!layout) return failure(layout.error);
    if (!layout->header.segments.empty())
        return failure(layout->headerPath + ": a segment that is itself a multi-segment record");
    if (static_cast<std::int64_t>(layout->header.signals.size()) != header.declaredSignalCount)
        return failure(layout->headerPath + " has " +
                       std::to_string(layout->header.signals.size()) + " signals, " +
                       record->headerPath + " declares " +
                       std::to_string(header.declaredSignalCount));
    header.signals = layout->header.signals;
    return record;
}

Result<SignalReader> SignalReader::open(OpenedRecord record, Resolution resolution) {
    SignalReader reader;
    reader.searchFolders_ = segmentFolders(record.signalFolder, record.searchFolders);
    reader.variableLayout_ = record.variableLayout;
    if (resolution == Resolution::high)
        for (const SignalSpec& signal : record.header.signals)
            reader.ticksPerFrame_ = std::max(reader.ticksPerFrame_, signal.samplesPerFrame);

    if (record.header.segments.empty()) {
        Result<FrameReader> frames =
            FrameReader::open(record.header, record.headerPath, record.signalFolder);
        if (!frames) return failure(frames.error);
        Segment only;
        only.recordName = record.header.recordName;
        only.frameCount = frames->frameCount();
        only.signalOf.resize(record.header.signals.size());
        std::iota(only.signalOf.begin(), only.signalOf.end(), 0);
        only.frames.emplace(std::move(*frames));
        reader.frameCount_ = only.frameCount;
        reader.segments_.push_back(std::move(only));
    } else {
        std::int64_t firstFrame = 0;
        for (const SegmentSpec& segmentSpec : record.header.segments) {
            if (segmentSpec.sampleCount == 0) continue;  // the layout header, or an empty segment
            Segment segment;
            segment.recordName = segmentSpec.recordName;
            segment.firstFrame = firstFrame;
            segment.frameCount = segmentSpec.sampleCount;
            firstFrame += segmentSpec.sampleCount;
            reader.segments_.push_back(std::move(segment));
        }
        reader.frameCount_ = record.header.sampleCount;
        if (reader.frameCount_ > firstFrame) {  // frames the segments do not hold: invalid
            Segment rest;
            rest.recordName = gapSegmentName;
            rest.firstFrame = firstFrame;
            rest.frameCount = reader.frameCount_ - firstFrame;
            reader.segments_.push_back(std::move(rest));
        }
    }
    if (reader.frameCount_ > maxSampleNumber / reader.ticksPerFrame_)
        return failure(record.headerPath + ": too many samples at high resolution");
    reader.header_ = std::move(record.header);
    reader.signalFolder_ = std::move(record.signalFolder);
    return success(std::move(reader));
}

Status SignalReader::openSegment(Segment& segment) {
    if (segment.frames || segment.recordName == gapSegmentName) return success();
    const Result<OpenedRecord> opened = openHeader(segment.recordName, searchFolders_);
    if (!opened) return failure(opened.error);
    const RecordHeader& header = opened->header;
    if (!header.segments.empty())
        return failure(opened->headerPath + ": a segment that is itself a multi-segment record");
    // Fixed layout: the segment's signals are the record's, in order.
    // Variable layout: matched by description; a signal the segment lacks is
    // invalid there.
    std::vector<bool> taken(header.signals.size(), false);
    segment.signalOf.clear();
    for (std::size_t k = 0; k < header_.signals.size(); ++k) {
        int found = -1;
        if (!variableLayout_) {
            if (k < header.signals.size()) found = static_cast<int>(k);
        } else {
            for (std::size_t s = 0; s < header.signals.size() && found < 0; ++s)
                if (!taken[s] && header.signals[s].description == header_.signals[k].description) {
                    taken[s] = true;
                    found = static_cast<int>(s);
                }
        }
        segment.signalOf.push_back(found);
    }
    Result<FrameReader> frames =
        FrameReader::open(header, opened->headerPath, opened->signalFolder);
    if (!frames) return failure(frames.error);
    segment.frames.emplace(std::move(*frames));
    return success();
}

Status SignalReader::checkSegment(Segment& segment, const int* signals, std::size_t signalCount,
                                  std::int64_t firstFrame, std::int64_t endFrame) {
    if (const Status opened = openSegment(segment); !opened) return opened;
    if (!segment.frames) return success();  // a gap
    const std::int64_t first = std::max(firstFrame, segment.firstFrame) - segment.firstFrame;
    const std::int64_t end =
        std::min(endFrame, segment.firstFrame + segment.frameCount) - segment.firstFrame;
    for (std::size_t k = 0; k < signalCount; ++k) {
        const int inSegment = segment.signalOf[static_cast<std::size_t>(signals[k])];
        if (inSegment < 0) continue;
        if (const Status fits = segment.frames->checkFrames(inSegment, first, end); !fits)
            return fits;
    }
    return success();
}

Status SignalReader::checkWindow(const std::vector<int>& signals, std::int64_t firstSample,
                                 std::int64_t endSample) {
    return checkSignals(signals.data(), signals.size(), firstSample, endSample);
}

Status SignalReader::checkSignals(const int* signals, std::size_t signalCount,
                                  std::int64_t firstSample, std::int64_t endSample) {
    if (firstSample < 0 || endSample < firstSample || endSample > length())
        return failure("samples " + std::to_string(firstSample) + " to " +
                       std::to_string(endSample) + " are not within the record's " +
                       std::to_string(length()) + " samples");
    for (std::size_t k = 0; k < signalCount; ++k)
        if (signals[k] < 0 || static_cast<std::size_t>(signals[k]) >= header_.signals.size())
            return failure("no signal " + std::to_string(signals[k]) + " in a record of " +
                           std::to_string(header_.signals.size()) + " signals");
    const std::int64_t firstFrame = firstSample / ticksPerFrame_;
    const std::int64_t endFrame = (endSample + ticksPerFrame_ - 1) / ticksPerFrame_;
    for (Segment& segment : segments_) {
        if (segment.firstFrame + segment.frameCount <= firstFrame && segments_.size() > 1) continue;
        if (endSample > firstSample || segments_.size() == 1) {
            const Status fits = checkSegment(segment, signals, signalCount, firstFrame, endFrame);
            if (!fits) return fits;
        }
        break;
    }
    return success();
}

std::int64_t SignalReader::segmentEnd(std::int64_t sample) const {
    const std::int64_t frame = sample / ticksPerFrame_;
    for (const Segment& segment : segments_)
        if (frame < segment.firstFrame + segment.frameCount)
            return (segment.firstFrame + segment.frameCount) * ticksPerFrame_;
    return length();
}

// The samples of the wanted signals in frames firstFrame up to endFrame of
// the record, all within this segment; perFrame[k] gets the samples per
// frame of signals[k] there.
Status SignalReader::readSegment(Segment& segment, const std::vector<int>& signals,
                                 std::int64_t firstFrame, std::int64_t endFrame,
                                 std::vector<std::vector<int>>& frames,
                                 std::vector<int>& perFrame) {
    if (const Status fits =
            checkSegment(segment, signals.data(), signals.size(), firstFrame, endFrame);
        !fits)
        return fits;
    const auto count = static_cast<std::size_t>(endFrame - firstFrame);
    frames.assign(signals.size(), {});
    perFrame.assign(signals.size(), 1);
    std::vector<int> inSegment;
    std::vector<std::size_t> wanted;  // indexes into signals
    for (std::size_t k = 0; k < signals.size(); ++k) {
        const int s = segment.frames ? segment.signalOf[static_cast<std::size_t>(signals[k])] : -1;
        if (s < 0) {
            perFrame[k] = header_.signals[static_cast<std::size_t>(signals[k])].samplesPerFrame;
            frames[k].assign(count * static_cast<std::size_t>(perFrame[k]), invalidSampleMark);
            continue;
        }
        inSegment.push_back(s);
        wanted.push_back(k);
        perFrame[k] = segment.frames->header().signals[static_cast<std::size_t>(s)].samplesPerFrame;
    }
    if (inSegment.empty()) return success();
    std::vector<std::vector<int>> read;
    const Status done = segment.frames->readFrames(inSegment, firstFrame - segment.firstFrame,
                                                   endFrame - segment.firstFrame, read);
    if (!done) return done;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::size_t k = wanted[i];
        frames[k] = std::move(read[i]);
        if (variableLayout_)
            rescaleToLayout(
                segment.frames->header().signals[static_cast<std::size_t>(inSegment[i])],
                header_.signals[static_cast<std::size_t>(signals[k])], frames[k]);
    }
    return success();
}

Result<DigitalWindow> SignalReader::readDigital(const std::vector<int>& signals,
                                                std::int64_t firstSample, std::int64_t endSample) {
    if (const Status fits = checkWindow(signals, firstSample, endSample); !fits)
        return failure(fits.error);
    DigitalWindow window;
    window.firstSample = firstSample;
    window.signals = signals;
    window.samples.resize(signals.size());
    if (endSample == firstSample) return success(std::move(window));
    // Room for every segment's samples; one segment's are handed over whole.
    if (segments_.size() > 1 || ticksPerFrame_ != 1)
        for (std::vector<int>& samples : window.samples)
            samples.reserve(static_cast<std::size_t>(endSample - firstSample));

    const std::int64_t ticks = ticksPerFrame_;
    const std::int64_t firstFrame = firstSample / ticks;
    const std::int64_t endFrame = (endSample + ticks - 1) / ticks;
    std::vector<std::vector<int>> frames;
    std::vector<int> perFrame;
    for (Segment& segment : segments_) {
        const std::int64_t first = std::max(firstFrame, segment.firstFrame);
        const std::int64_t end = std::min(endFrame, segment.firstFrame + segment.frameCount);
        if (first >= end && segments_.size() > 1) continue;
        const Status read =
            readSegment(segment, signals, first, std::max(first, end), frames, perFrame);
        if (!read) return failure(read.error);
        if (ticks == 1) {
            // A sample a frame: a signal with one sample per frame is copied
            // as it is, one with more gives the mean of each frame's.
            const auto frameCount =
                static_cast<std::size_t>(std::max<std::int64_t>(0, end - first));
            for (std::size_t k = 0; k < signals.size(); ++k) {
                const int count = perFrame[k];
                std::vector<int>& out = window.samples[k];
                if (count == 1) {
                    // The only segment gives its samples as they are, without a copy.
                    if (segments_.size() == 1 && frames[k].size() == frameCount)
                        out.swap(frames[k]);
                    else
                        out.insert(out.end(), frames[k].begin(),
                                   frames[k].begin() + static_cast<std::ptrdiff_t>(frameCount));
                    continue;
                }
                for (std::size_t i = 0; i < frameCount; ++i)
                    out.push_back(
                        frameMean(frames[k].data() + i * static_cast<std::size_t>(count), count));
            }
            continue;
        }
        for (std::int64_t frame = first; frame < end; ++frame) {
            const std::int64_t tickFirst = std::max(firstSample, frame * ticks) - frame * ticks;
            const std::int64_t tickEnd = std::min(endSample, (frame + 1) * ticks) - frame * ticks;
            for (std::size_t k = 0; k < signals.size(); ++k) {
                const int count = perFrame[k];
                const int* samples = frames[k].data() + static_cast<std::size_t>(frame - first) *
                                                            static_cast<std::size_t>(count);
                std::vector<int>& out = window.samples[k];
                if (ticks == 1) {
                    out.push_back(count == 1 ? samples[0] : frameMean(samples, count));
                    continue;
                }
                // Sample j of the fastest signal's ticks falls in sample
                // j * count / ticks of a signal with count samples per frame.
                for (std::int64_t j = tickFirst; j < tickEnd; ++j)
                    out.push_back(samples[j * count / ticks]);
            }
        }
    }
    return success(std::move(window));
}

Status SignalReader::readSignal(int signal, std::int64_t firstSample, std::int64_t endSample,
                                std::vector<int>& samples) {
    if (const Status fits = checkSignals(&signal, 1, firstSample, endSample); !fits) return fits;
    // A single-segment record, a sample a frame: the frame reader's samples
    // are the window's, or the frame means for an oversampled signal. (A
    // multi-segment record of one segment still maps and rescales its
    // signals: readDigital.)
    const bool singleSegment =
        header_.segments.empty() && segments_.size() == 1 && segments_.front().frames;
    if (!singleSegment || ticksPerFrame_ != 1) {
        Result<DigitalWindow> window = readDigital({signal}, firstSample, endSample);
        if (!window) return failure(window.error);
        samples.swap(window->samples.front());
        return success();
    }
    const Status read =
        segments_.front().frames->readSignalFrames(signal, firstSample, endSample, samples);
    if (!read) return read;
    const int count = header_.signals[static_cast<std::size_t>(signal)].samplesPerFrame;
    if (count == 1) return success();
    // Each frame's mean in place of its samples: frame i's samples lie at or
    // after place i, so the means overwrite only samples already used.
    const auto frames = static_cast<std::size_t>(endSample - firstSample);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = frameMean(samples.data() + i * static_cast<std::size_t>(count), count);
    samples.resize(frames);
    return success();
}

std::optional<PlainSignalLayout> SignalReader::plainLayout(int signal) const {
    const bool singleSegment =
        header_.segments.empty() && segments_.size() == 1 && segments_.front().frames;
    if (!singleSegment || ticksPerFrame_ != 1) return std::nullopt;
    return segments_.front().frames->plainLayout(signal);
}

Result<DigitalWindow> readDigital(const std::string& recordName,
                                  const std::vector<std::string>& searchFolders,
                                  const std::vector<int>& signals, std::int64_t firstSample,
                                  std::int64_t endSample) {
    const Result<OpenedRecord> record = openRecord(recordName, searchFolders);
    if (!record) return failure(record.error);
    Result<SignalReader> reader = SignalReader::open(*record);
    if (!reader) return failure(reader.error);
    return reader->readDigital(signals, firstSample, endSample);
}

Result<int> findSignal(const OpenedRecord& record, const std::string& wanted) {
    const std::vector<SignalSpec>& signals = record.header.signals;
    // Digits alone are a number: a description of digits is reached only
    // when no signal has that number.
    if (!wanted.empty() && std::all_of(wanted.begin(), wanted.end(), numbers::isDecimalDigit)) {
        const std::optional<int> number = numbers::readInteger(wanted);
        if (number && static_cast<std::size_t>(*number) < signals.size()) return success(*number);
    }
    for (std::size_t s = 0; s < signals.size(); ++s)
        if (signals[s].description == wanted) return success(static_cast<int>(s));
    return failure(record.headerPath + ": record " + record.header.recordName + " has no signal " +
                   common::quoted(wanted));
}

Status requireSignals(const OpenedRecord& record) {
    if (!record.header.signals.empty()) return success();
    return failure(record.headerPath + ": record " + record.header.recordName + " has no signals");
}

std::vector<std::string> recordFiles(const OpenedRecord& record) {
    std::vector<std::string> files{record.headerPath};
    for (const SignalSpec& signal : record.header.signals) {
        if (signal.fileName.empty()) continue;
        files.push_back(platform::isAbsolutePath(signal.fileName)
                            ? signal.fileName
                            : joinPath(record.signalFolder, signal.fileName));
    }
    return files;
}

bool isInvalidSample(const SignalSpec& signal, int sample) {
    if (sample == invalidSampleMark) return true;
    const SignalFormat* format = findSignalFormat(signal.format);
    return format && sample == format->invalidSample;
}

double toPhysical(const SignalSpec& signal, int sample) {
    if (isInvalidSample(signal, sample)) return std::numeric_limits<double>::quiet_NaN();
    return (static_cast<double>(sample) - signal.baseline) / signal.adcGain;
}

double physicalSpan(const SignalSpec& signal) {
    constexpr int differenceSumBits = 16;
    constexpr int widestBits = 32;
    const SignalFormat* format = findSignalFormat(signal.format);
    int bits = format ? format->bitsPerSample : widestBits;
    if (format && format->packing == Packing::eightBitDifference) bits = differenceSumBits;
    return std::ldexp(1.0, bits) / std::fabs(signal.adcGain);
}

PhysicalWindow toPhysical(const RecordHeader& header, const DigitalWindow& window) {
    PhysicalWindow physical;
    physical.firstSample = window.firstSample;
    physical.signals = window.signals;
    for (std::size_t k = 0; k < window.signals.size(); ++k) {
        const SignalSpec& signalSpec = header.signals[static_cast<std::size_t>(window.signals[k])];
        std::vector<double> values;
        values.reserve(window.samples[k].size());
        for (int sample : window.samples[k]) values.push_back(toPhysical(signalSpec, sample));
        physical.values.push_back(std::move(values));
    }
    return physical;
}

}  // namespace record
