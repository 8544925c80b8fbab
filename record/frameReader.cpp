// Reading frames: the bytes of a window of frames, decoded, invalid values
// marked alike for every format, and each signal's samples picked out of the
// frames with its skew.
#include "record/frameReader.h"

#include "record/pathSyntax.h"
#include "record/recordSearch.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace record {

using common::failure;
using common::failureOf;
using common::Result;
using common::Status;
using common::success;

namespace {

bool isFlac(const SignalFormat& format) { return format.packing == Packing::flac; }

}  // namespace

Result<FrameReader::SignalFile> FrameReader::openSignalFile(const SignalSpec& signal,
                                                            const SignalFormat& format,
                                                            const std::string& path,
                                                            std::size_t signalsLeft) {
    SignalFile opened;
    opened.format = &format;
    opened.byteOffset = signal.byteOffset;
    opened.path = path;
    opened.runningValues.reserve(signalsLeft);
    opened.initialValues.reserve(signalsLeft);
    opened.signalOfSlot.reserve(signalsLeft);
    // A FIFO or a device would block the reader or never end. The byte
    // file's open refuses them itself; what it cannot open is looked at only
    // then, to say why.
    if (isFlac(format)) {
        if (const Status regular = files::checkRegularFile(path); !regular)
            return failure("signal file " + regular.error);
        Result<FlacStream> flac = FlacStream::open(path);
        if (!flac) return failure(flac.error);
        opened.flac.emplace(std::move(*flac));
    } else {
        Result<files::ByteFile> file = files::ByteFile::open(path);
        if (!file) {
            if (const Status regular = files::checkRegularFile(path); !regular)
                return failure("signal file " + regular.error);
            return failure("cannot open signal file " + path);
        }
        opened.bytes.emplace(std::move(*file));
    }
    return success(std::move(opened));
}

Status FrameReader::countFrames(SignalFile& signalFile) {
    if (signalFile.flac) {
        // One channel for each signal of the file, all with the same samples
        // per frame; a channel holds that many FLAC samples a frame.
        const int signalsInFile = static_cast<int>(signalFile.runningValues.size());
        const int perSignal = signalFile.samplesPerFrame / signalsInFile;
        if (signalFile.flac->channels() != signalsInFile ||
            perSignal * signalsInFile != signalFile.samplesPerFrame)
            return failure(signalFile.path + " has " + std::to_string(signalFile.flac->channels()) +
                           " FLAC channels, but the header gives it " +
                           std::to_string(signalsInFile) + " signals of " +
                           std::to_string(signalFile.samplesPerFrame) +
                           " samples per frame in all");
        signalFile.flacSamplesPerFrame = perSignal;
        signalFile.framesAvailable = signalFile.flac->frameCount() / perSignal;
    } else {
        const std::int64_t sampleBytes =
            std::max<std::int64_t>(0, signalFile.bytes->size() - signalFile.byteOffset);
        signalFile.framesAvailable =
            samplesInBytes(*signalFile.format, sampleBytes) / signalFile.samplesPerFrame;
    }
    return success();
}

Result<FrameReader> FrameReader::open(const RecordHeader& header, const std::string& headerPath,
                                      const std::string& signalFolder) {
    FrameReader reader;
    reader.header_ = header;
    reader.headerPath_ = headerPath;
    std::vector<std::string> fileNames;  // parallel to files_
    reader.places_.reserve(header.signals.size());
    for (std::size_t s = 0; s < header.signals.size(); ++s) {
        const SignalSpec& signal = header.signals[s];
        SignalPlace place;
        place.samplesPerFrame = signal.samplesPerFrame;
        place.skew = signal.skew;
        const SignalFormat* format = findSignalFormat(signal.format);
        if (!format) {  // format 0: a null signal, every sample invalid
            reader.places_.push_back(place);
            continue;
        }
        if (isFlac(*format) && !flacAvailable()) {
            place.unreadable = headerPath + ": " + signalName(header, s) + " is in FLAC format " +
                               std::to_string(signal.format) + ", which this build cannot read";
            reader.places_.push_back(place);
            continue;
        }
        const auto known = std::find(fileNames.begin(), fileNames.end(), signal.fileName);
        if (known != fileNames.end()) {
            const auto index = static_cast<std::size_t>(known - fileNames.begin());
            SignalFile& shared = reader.files_[index];
            if (shared.format->code != signal.format)
                return failure(headerPath + ": signal " + std::to_string(s) + " shares " +
                               signal.fileName + " with another signal but not its format");
            place.fileIndex = static_cast<int>(index);
            place.offsetInFrame = shared.samplesPerFrame;
        } else {
            const std::string path = platform::isAbsolutePath(signal.fileName)
                                         ? signal.fileName
                                         : joinPath(signalFolder, signal.fileName);
            Result<SignalFile> opened =
                openSignalFile(signal, *format, path, header.signals.size() - s);
            if (!opened) return failureOf(opened);
            reader.files_.push_back(std::move(*opened));
            fileNames.push_back(signal.fileName);
            place.fileIndex = static_cast<int>(reader.files_.size() - 1);
        }
        SignalFile& file = reader.files_[static_cast<std::size_t>(place.fileIndex)];
        const int signalInFile = file.samplesPerFrame == 0 ? 0 : file.signalOfSlot.back() + 1;
        for (int j = 0; j < signal.samplesPerFrame; ++j) {
            file.initialValues.push_back(signal.initialValue);
            file.signalOfSlot.push_back(signalInFile);
        }
        file.runningValues.push_back(signal.initialValue);
        file.samplesPerFrame += signal.samplesPerFrame;
        reader.places_.push_back(place);
    }

    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (SignalFile& signalFile : reader.files_) {
        if (const Status counted = countFrames(signalFile); !counted) return failureOf(counted);
        shortest = std::min(shortest, signalFile.framesAvailable);
    }
    if (header.sampleCount > 0)
        reader.frameCount_ = header.sampleCount;
    else
        reader.frameCount_ = reader.files_.empty() ? 0 : shortest;
    return success(std::move(reader));
}

Status FrameReader::checkFrames(int signal, std::int64_t first, std::int64_t end) const {
    const SignalPlace& place = places_[static_cast<std::size_t>(signal)];
    if (!place.unreadable.empty()) return failure(place.unreadable);
    if (place.fileIndex < 0 || end <= first) return success();
    const SignalFile& signalFile = files_[static_cast<std::size_t>(place.fileIndex)];
    if (end > signalFile.framesAvailable)
        return failure("signal file " + signalFile.path + " is too short: it holds " +
                       std::to_string(signalFile.framesAvailable) +
                       " samples of each signal, the record " + std::to_string(frameCount_));
    return success();
}

// Formats of whole groups: samples of all signals of the file run on as one
// stream, and the groups of the format cut that stream, not the frames (212
// pairs run across frames when a frame holds an odd number of samples).
// Decodes the groups that hold stream samples streamFirst up to streamEnd,
// all within the file, into signalFile.decoded; gives the index there of
// sample streamFirst. Both buffers keep their room from one read to the next.
Result<std::size_t> FrameReader::decodeStream(SignalFile& signalFile, std::int64_t streamFirst,
                                              std::int64_t streamEnd) {
    const SignalFormat& format = *signalFile.format;
    const std::int64_t firstGroup = streamFirst / format.samplesPerGroup;
    const std::int64_t endGroup = (streamEnd + format.samplesPerGroup - 1) / format.samplesPerGroup;
    const std::int64_t firstByte = signalFile.byteOffset + firstGroup * format.bytesPerGroup;
    const auto groupBytes =
        static_cast<std::size_t>((endGroup - firstGroup) * format.bytesPerGroup);
    // The last group may be cut short at the end of the file; the samples
    // asked for are whole, the rest is padding.
    const auto present =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(groupBytes),
                                                        signalFile.bytes->size() - firstByte));
    std::vector<std::uint8_t>& bytes = signalFile.groupBytes;
    if (bytes.size() < groupBytes) bytes.resize(groupBytes);
    if (const Status read = signalFile.bytes->readAt(firstByte, bytes.data(), present); !read)
        return failure(read.error);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(present),
              bytes.begin() + static_cast<std::ptrdiff_t>(groupBytes), std::uint8_t{0});
    const auto groups = static_cast<std::size_t>(endGroup - firstGroup);
    const std::size_t samples = groups * static_cast<std::size_t>(format.samplesPerGroup);
    std::vector<int>& decoded = signalFile.decoded;
    if (decoded.size() < samples) decoded.resize(samples);
    decodeGroupsInto(format, bytes.data(), groups, decoded.data());
    return success(static_cast<std::size_t>(streamFirst - firstGroup * format.samplesPerGroup));
}

Status FrameReader::readGroups(SignalFile& signalFile, std::int64_t first, std::int64_t end,
                               std::vector<int>& out) {
    const std::int64_t perFrame = signalFile.samplesPerFrame;
    const Result<std::size_t> at = decodeStream(signalFile, first * perFrame, end * perFrame);
    if (!at) return failure(at.error);
    const auto from = signalFile.decoded.begin() + static_cast<std::ptrdiff_t>(*at);
    out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>((end - first) * perFrame));
    return success();
}

// Format 8: each value is the sum of every difference of its signal before
// it, so the file is read from its start, or on from where the last read of
// this file ended.
Status FrameReader::readDifferences(SignalFile& signalFile, std::int64_t first, std::int64_t end,
                                    std::vector<int>& out) {
    if (first < signalFile.differencesFrame) {
        signalFile.differencesFrame = 0;
        for (std::size_t slot = 0; slot < signalFile.signalOfSlot.size(); ++slot)
            signalFile.runningValues[static_cast<std::size_t>(signalFile.signalOfSlot[slot])] =
                signalFile.initialValues[slot];
    }
    constexpr std::int64_t framesPerStep = 65536;
    const auto perFrame = static_cast<std::size_t>(signalFile.samplesPerFrame);
    std::vector<std::uint8_t> bytes;
    while (signalFile.differencesFrame < end) {
        const std::int64_t stepFirst = signalFile.differencesFrame;
        const std::int64_t stepEnd = std::min(end, stepFirst + framesPerStep);
        bytes.assign(static_cast<std::size_t>(stepEnd - stepFirst) * perFrame, 0);
        if (const Status read = signalFile.bytes->readAt(signalFile.byteOffset +
                                                             stepFirst * signalFile.samplesPerFrame,
                                                         bytes.data(), bytes.size());
            !read)
            return failure(read.error);
        for (std::int64_t frame = stepFirst; frame < stepEnd; ++frame) {
            const std::uint8_t* frameBytes =
                bytes.data() + static_cast<std::size_t>(frame - stepFirst) * perFrame;
            for (std::size_t slot = 0; slot < perFrame; ++slot) {
                const auto difference =
                    static_cast<int>(static_cast<std::int8_t>(frameBytes[slot]));
                int& value =
                    signalFile
                        .runningValues[static_cast<std::size_t>(signalFile.signalOfSlot[slot])];
                value += difference;
                if (frame >= first) out.push_back(value);
            }
        }
        signalFile.differencesFrame = stepEnd;
    }
    return success();
}

// A FLAC file gives its channels side by side for each FLAC sample; with n
// samples per frame, a frame is n FLAC samples, which go into the frame
// signal after signal.
Status FrameReader::readFlac(SignalFile& signalFile, std::int64_t first, std::int64_t end,
                             std::vector<int>& out) {
    const std::int64_t perSignal = signalFile.flacSamplesPerFrame;
    if (perSignal == 1) return signalFile.flac->read(first, end, out);
    std::vector<int> flacSamples;
    const Status read = signalFile.flac->read(first * perSignal, end * perSignal, flacSamples);
    if (!read) return read;
    const auto channels = static_cast<std::size_t>(signalFile.flac->channels());
    const auto n = static_cast<std::size_t>(perSignal);
    for (std::size_t frame = 0; frame < static_cast<std::size_t>(end - first); ++frame)
        for (std::size_t c = 0; c < channels; ++c)
            for (std::size_t j = 0; j < n; ++j)
                out.push_back(flacSamples[(frame * n + j) * channels + c]);
    return success();
}

// Every sample of frames first up to end, frame after frame; frames past the
// end of the file are invalid.
Status FrameReader::readFileFrames(SignalFile& signalFile, std::int64_t first, std::int64_t end,
                                   std::vector<int>& out) {
    const std::size_t start = out.size();
    const std::int64_t presentEnd = std::min(end, signalFile.framesAvailable);
    if (first < presentEnd) {
        Status read = success();
        if (signalFile.flac)
            read = readFlac(signalFile, first, presentEnd, out);
        else if (signalFile.format->packing == Packing::eightBitDifference)
            read = readDifferences(signalFile, first, presentEnd, out);
        else
            read = readGroups(signalFile, first, presentEnd, out);
        if (!read) return read;
    }
    const int invalid = signalFile.format->invalidSample;
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == invalid) out[i] = invalidSampleMark;
    const std::int64_t missing = end - std::max(first, presentEnd);
    if (missing > 0)
        out.insert(out.end(), static_cast<std::size_t>(missing * signalFile.samplesPerFrame),
                   invalidSampleMark);
    return success();
}

Status FrameReader::readFrames(const std::vector<int>& signals, std::int64_t first,
                               std::int64_t end, std::vector<std::vector<int>>& out) {
    for (int signal : signals)
        if (const Status fits = checkFrames(signal, first, end); !fits) return fits;
    out.assign(signals.size(), {});
    if (end <= first) return success();

    // Each file that holds a wanted signal is read once, far enough for the
    // largest skew among the wanted signals.
    std::vector<std::vector<int>>& streams = streams_;
    streams.resize(files_.size());
    for (std::vector<int>& stream : streams) stream.clear();
    std::vector<int> skewOfFile(files_.size(), -1);
    for (int signal : signals) {
        const SignalPlace& place = places_[static_cast<std::size_t>(signal)];
        if (place.fileIndex < 0) continue;
        int& skew = skewOfFile[static_cast<std::size_t>(place.fileIndex)];
        skew = std::max(skew, place.skew);
    }
    for (std::size_t f = 0; f < files_.size(); ++f) {
        if (skewOfFile[f] < 0) continue;
        const Status read = readFileFrames(files_[f], first, end + skewOfFile[f], streams[f]);
        if (!read) return read;
    }

    const auto frames = static_cast<std::size_t>(end - first);
    for (std::size_t k = 0; k < signals.size(); ++k) {
        const SignalPlace& place = places_[static_cast<std::size_t>(signals[k])];
        const auto perSignal = static_cast<std::size_t>(place.samplesPerFrame);
        std::vector<int>& samples = out[k];
        if (place.fileIndex < 0) {
            samples.assign(frames * perSignal, invalidSampleMark);
            continue;
        }
        const auto fileIndex = static_cast<std::size_t>(place.fileIndex);
        const std::vector<int>& stream = streams[fileIndex];
        const auto perFrame = static_cast<std::size_t>(files_[fileIndex].samplesPerFrame);
        samples.resize(frames * perSignal);
        if (perSignal == 1) {
            // A sample a frame, the common case: picked out one by one, where
            // a copy of a run of one would be a call to memmove a sample.
            const int* from = stream.data() + static_cast<std::size_t>(place.skew) * perFrame +
                              static_cast<std::size_t>(place.offsetInFrame);
            for (std::size_t i = 0; i < frames; ++i) samples[i] = from[i * perFrame];
            continue;
        }
        for (std::size_t i = 0; i < frames; ++i) {
            const std::size_t at = (i + static_cast<std::size_t>(place.skew)) * perFrame +
                                   static_cast<std::size_t>(place.offsetInFrame);
            std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(at), perSignal,
                        samples.begin() + static_cast<std::ptrdiff_t>(i * perSignal));
        }
    }
    return success();
}

// One signal of a file of groups: only the stretch of the stream from its
// first sample to its last is decoded, and its samples are picked out of
// it, invalid ones marked, in one pass.
Status FrameReader::readSignalGroups(const SignalPlace& place, std::int64_t first, std::int64_t end,
                                     std::vector<int>& out) {
    SignalFile& signalFile = files_[static_cast<std::size_t>(place.fileIndex)];
    const auto perSignal = static_cast<std::size_t>(place.samplesPerFrame);
    const auto frames = static_cast<std::size_t>(end - first);
    out.resize(frames * perSignal);
    // Frame i of the signal is frame i + skew of its file, which may end first.
    const std::int64_t fileFirst = first + place.skew;
    const std::int64_t fileEnd = std::min(end + place.skew, signalFile.framesAvailable);
    const auto present = static_cast<std::size_t>(std::max<std::int64_t>(0, fileEnd - fileFirst));
    if (present > 0) {
        const std::int64_t perFrame = signalFile.samplesPerFrame;
        const std::int64_t streamFirst = fileFirst * perFrame + place.offsetInFrame;
        const std::int64_t streamEnd =
            (fileEnd - 1) * perFrame + place.offsetInFrame + place.samplesPerFrame;
        const Result<std::size_t> at = decodeStream(signalFile, streamFirst, streamEnd);
        if (!at) return failure(at.error);
        const int* stream = signalFile.decoded.data() + *at;
        const int invalid = signalFile.format->invalidSample;
        const auto step = static_cast<std::size_t>(perFrame);
        if (perSignal == 1) {
            for (std::size_t i = 0; i < present; ++i) {
                const int sample = stream[i * step];
                out[i] = sample == invalid ? invalidSampleMark : sample;
            }
        } else {
            for (std::size_t i = 0; i < present; ++i)
                for (std::size_t j = 0; j < perSignal; ++j) {
                    const int sample = stream[i * step + j];
                    out[i * perSignal + j] = sample == invalid ? invalidSampleMark : sample;
                }
        }
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(present * perSignal), out.end(),
              invalidSampleMark);
    return success();
}

Status FrameReader::readSignalFrames(int signal, std::int64_t first, std::int64_t end,
                                     std::vector<int>& out) {
    if (const Status fits = checkFrames(signal, first, end); !fits) return fits;
    if (end <= first) {
        out.clear();
        return success();
    }
    const SignalPlace& place = places_[static_cast<std::size_t>(signal)];
    const auto frames = static_cast<std::size_t>(end - first);
    const auto perSignal = static_cast<std::size_t>(place.samplesPerFrame);
    if (place.fileIndex < 0) {
        out.assign(frames * perSignal, invalidSampleMark);
        return success();
    }
    const auto fileIndex = static_cast<std::size_t>(place.fileIndex);
    SignalFile& signalFile = files_[fileIndex];
    if (!signalFile.flac && signalFile.format->packing != Packing::eightBitDifference)
        return readSignalGroups(place, first, end, out);
    // FLAC and format 8 decode every sample of the file up to the window:
    // frame i of the signal is frame i + skew of its file.
    streams_.resize(files_.size());
    std::vector<int>& stream = streams_[fileIndex];
    stream.clear();
    const Status read = readFileFrames(signalFile, first + place.skew, end + place.skew, stream);
    if (!read) return read;
    const auto perFrame = static_cast<std::size_t>(signalFile.samplesPerFrame);
    const auto offset = static_cast<std::size_t>(place.offsetInFrame);
    out.resize(frames * perSignal);
    for (std::size_t i = 0; i < frames; ++i)
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(i * perFrame + offset), perSignal,
                    out.begin() + static_cast<std::ptrdiff_t>(i * perSignal));
    return success();
}

std::optional<PlainSignalLayout> FrameReader::plainLayout(int signal) const {
    if (signal < 0 || static_cast<std::size_t>(signal) >= places_.size()) return std::nullopt;
    const SignalPlace& place = places_[static_cast<std::size_t>(signal)];
    if (place.fileIndex < 0 || !place.unreadable.empty() || place.samplesPerFrame != 1 ||
        place.skew != 0)
        return std::nullopt;
    const SignalFile& file = files_[static_cast<std::size_t>(place.fileIndex)];
    if (file.flac || !file.bytes || file.format->packing == Packing::eightBitDifference)
        return std::nullopt;
    return PlainSignalLayout{file.path,           file.format,
                             file.byteOffset,     file.samplesPerFrame,
                             place.offsetInFrame, file.framesAvailable};
}

}  // namespace record
