// Reading windows of samples: which file and which byte each sample lives in,
// and reading only the bytes of the window.
#include "record/signalReader.h"

#include "record/platform.h"
#include "record/recordSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace record {

Result<OpenedRecord> openRecord(const std::string& recordName,
                                const std::vector<std::string>& searchFolders) {
    Result<FoundHeader> found = findHeader(recordName, searchFolders);
    if (!found) return failure(found.error);
    Result<RecordHeader> header = parseHeader(found->text, found->path);
    if (!header) return failure(header.error);
    return success(OpenedRecord{found->path, found->signalFolder, std::move(*header)});
}

Result<SignalReader> SignalReader::open(const OpenedRecord& record) {
    SignalReader reader;
    reader.header_ = record.header;
    std::vector<std::string> fileNames;  // parallel to files_
    for (std::size_t s = 0; s < record.header.signals.size(); ++s) {
        const SignalSpec& signal = record.header.signals[s];
        const auto known = std::find(fileNames.begin(), fileNames.end(), signal.fileName);
        if (known != fileNames.end()) {
            const auto index = static_cast<std::size_t>(known - fileNames.begin());
            SignalFile& shared = reader.files_[index];
            if (shared.format->code != signal.format)
                return failure(record.headerPath + ": signal " + std::to_string(s) + " shares " +
                               signal.fileName + " with another signal but not its format");
            reader.places_.push_back({index, shared.signalsInFile});
            ++shared.signalsInFile;
            continue;
        }
        const std::string path = platform::isAbsolutePath(signal.fileName)
                                     ? signal.fileName
                                     : joinPath(record.signalFolder, signal.fileName);
        Result<ByteFile> file = ByteFile::open(path);
        if (!file) return failure("cannot open signal file " + path);
        // The header parser admits supported formats only.
        reader.files_.push_back(
            {std::move(*file), findSignalFormat(signal.format), signal.byteOffset, 1, 0});
        fileNames.push_back(signal.fileName);
        reader.places_.push_back({reader.files_.size() - 1, 0});
    }

    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (SignalFile& signalFile : reader.files_) {
        const std::int64_t sampleBytes =
            std::max<std::int64_t>(0, signalFile.file.size() - signalFile.byteOffset);
        signalFile.framesAvailable =
            samplesInBytes(*signalFile.format, sampleBytes) / signalFile.signalsInFile;
        shortest = std::min(shortest, signalFile.framesAvailable);
    }
    if (record.header.sampleCount > 0)
        reader.length_ = record.header.sampleCount;
    else
        reader.length_ = reader.files_.empty() ? 0 : shortest;
    return success(std::move(reader));
}

// Decodes the groups of one file that hold frames firstSample up to
// endSample into decoded (its contents replaced), reading their bytes into
// bytes; returns the index in decoded of the first frame's first sample.
Result<std::size_t> SignalReader::decodeFileGroups(SignalFile& signalFile, std::int64_t firstSample,
                                                   std::int64_t endSample, std::vector<std::uint8_t>& bytes,
                                                   std::vector<int>& decoded) {
    const SignalFormat& format = *signalFile.format;
    const std::int64_t perFrame = signalFile.signalsInFile;
    // Samples of all signals of the file run on as one stream, and the groups
    // of the format cut that stream, not the frames (212 pairs run across
    // frames when a file holds an odd number of signals).
    const std::int64_t streamFirst = firstSample * perFrame;
    const std::int64_t streamEnd = endSample * perFrame;
    const std::int64_t firstGroup = streamFirst / format.samplesPerGroup;
    const std::int64_t endGroup = (streamEnd + format.samplesPerGroup - 1) / format.samplesPerGroup;
    const std::int64_t firstByte = signalFile.byteOffset + firstGroup * format.bytesPerGroup;
    const std::int64_t groupBytes = (endGroup - firstGroup) * format.bytesPerGroup;
    // The last group may be cut short at the end of the file; the samples
    // asked for are whole (checked against framesAvailable), the rest is padding.
    const std::int64_t present = std::min(groupBytes, signalFile.file.size() - firstByte);

    bytes.assign(static_cast<std::size_t>(groupBytes), 0);
    if (const Result<bool> read =
            signalFile.file.readAt(firstByte, bytes.data(), static_cast<std::size_t>(present));
        !read)
        return failure(read.error);
    decoded.clear();
    decodeGroups(format, bytes.data(), static_cast<std::size_t>(endGroup - firstGroup), decoded);
    return success(static_cast<std::size_t>(streamFirst - firstGroup * format.samplesPerGroup));
}

// The samples of every signal of one file from frame firstSample up to
// endSample, in file order (frame by frame).
Result<std::vector<int>> SignalReader::readFileStream(SignalFile& signalFile,
                                                      std::int64_t firstSample,
                                                      std::int64_t endSample) {
    std::vector<std::uint8_t> bytes;
    std::vector<int> decoded;
    const Result<std::size_t> skip = decodeFileGroups(signalFile, firstSample, endSample, bytes, decoded);
    if (!skip) return failure(skip.error);
    const auto begin = decoded.begin() + static_cast<std::ptrdiff_t>(*skip);
    return success(std::vector<int>(begin, begin + (endSample - firstSample) * signalFile.signalsInFile));
}

Result<bool> SignalReader::checkWindow(const std::vector<int>& signals, std::int64_t firstSample,
                                       std::int64_t endSample) const {
    if (firstSample < 0 || endSample < firstSample || endSample > length_)
        return failure("samples " + std::to_string(firstSample) + " to " +
                       std::to_string(endSample) + " are not within the record's " +
                       std::to_string(length_) + " samples");
    for (int signal : signals) {
        if (signal < 0 || static_cast<std::size_t>(signal) >= places_.size())
            return failure("no signal " + std::to_string(signal) + " in a record of " +
                           std::to_string(places_.size()) + " signals");
        const SignalFile& signalFile = files_[places_[static_cast<std::size_t>(signal)].fileIndex];
        if (endSample > firstSample && endSample > signalFile.framesAvailable)
            return failure("signal file " + signalFile.file.path() + " is too short: it holds " +
                           std::to_string(signalFile.framesAvailable) +
                           " samples of each signal, the record " + std::to_string(length_));
    }
    return success(true);
}

Result<DigitalWindow> SignalReader::readDigital(const std::vector<int>& signals,
                                                std::int64_t firstSample, std::int64_t endSample) {
    if (const Result<bool> fits = checkWindow(signals, firstSample, endSample); !fits)
        return failure(fits.error);
    DigitalWindow window;
    window.firstSample = firstSample;
    window.signals = signals;
    window.samples.resize(signals.size());
    if (endSample == firstSample) return success(std::move(window));

    // Each file that holds a wanted signal is read once.
    std::vector<std::vector<int>> streams(files_.size());
    std::vector<bool> wanted(files_.size(), false);
    for (int signal : signals) wanted[places_[static_cast<std::size_t>(signal)].fileIndex] = true;
    for (std::size_t f = 0; f < files_.size(); ++f) {
        if (!wanted[f]) continue;
        Result<std::vector<int>> stream = readFileStream(files_[f], firstSample, endSample);
        if (!stream) return failure(stream.error);
        streams[f] = std::move(*stream);
    }

    const auto count = static_cast<std::size_t>(endSample - firstSample);
    for (std::size_t k = 0; k < signals.size(); ++k) {
        const SignalPlace& place = places_[static_cast<std::size_t>(signals[k])];
        const std::vector<int>& stream = streams[place.fileIndex];
        const auto perFrame = static_cast<std::size_t>(files_[place.fileIndex].signalsInFile);
        std::vector<int>& out = window.samples[k];
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(stream[i * perFrame + static_cast<std::size_t>(place.positionInFrame)]);
    }
    return success(std::move(window));
}

Result<bool> SignalReader::readSignal(int signal, std::int64_t firstSample, std::int64_t endSample,
                                      std::vector<int>& samples) {
    oneSignal_.assign(1, signal);
    if (const Result<bool> fits = checkWindow(oneSignal_, firstSample, endSample); !fits) return fits;
    samples.clear();
    if (endSample == firstSample) return success(true);
    const SignalPlace& place = places_[static_cast<std::size_t>(signal)];
    SignalFile& signalFile = files_[place.fileIndex];
    const Result<std::size_t> skip = decodeFileGroups(signalFile, firstSample, endSample, groupBytes_, decoded_);
    if (!skip) return failure(skip.error);
    const auto count = static_cast<std::size_t>(endSample - firstSample);
    const auto stride = static_cast<std::size_t>(signalFile.signalsInFile);
    const std::size_t first = *skip + static_cast<std::size_t>(place.positionInFrame);
    samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = decoded_[first + i * stride];
    return success(true);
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

bool isInvalidSample(const SignalSpec& signal, int sample) {
    const SignalFormat* format = findSignalFormat(signal.format);
    return format && sample == format->invalidSample;
}

double toPhysical(const SignalSpec& signal, int sample) {
    if (isInvalidSample(signal, sample)) return std::numeric_limits<double>::quiet_NaN();
    return (static_cast<double>(sample) - signal.baseline) / signal.adcGain;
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
