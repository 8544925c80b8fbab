// Opening a record (its header and signal files) and reading windows of its
// samples, in ADC units or in physical units.
#pragma once

#include "record/byteFile.h"
#include "record/header.h"
#include "record/result.h"
#include "record/signalFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace record {

struct OpenedRecord {
    std::string headerPath;    // for messages
    std::string signalFolder;  // signal file names are relative to it
    RecordHeader header;
};

// Finds recordName through searchFolders (see recordSearch.h) and parses its header.
Result<OpenedRecord> openRecord(const std::string& recordName,
                                const std::vector<std::string>& searchFolders);

// Samples of some signals over a run of consecutive sample numbers.
struct DigitalWindow {
    std::int64_t firstSample = 0;
    std::vector<int> signals;               // signal numbers, in the order asked for
    std::vector<std::vector<int>> samples;  // samples[k][i]: signals[k] at firstSample + i

    std::int64_t sampleCount() const {
        return samples.empty() ? 0 : static_cast<std::int64_t>(samples.front().size());
    }
};

// Reads windows of a record's samples. Keeps every signal file of the record
// open; each read seeks straight to the first byte it needs.
class SignalReader {
public:
    // Opens every signal file of the record, so that a missing one fails here.
    static Result<SignalReader> open(const OpenedRecord& record);

    const RecordHeader& header() const { return header_; }

    // Samples per signal: the header's sample count, or when that is 0 what
    // the shortest signal file holds.
    std::int64_t length() const { return length_; }

    // Whether readDigital can read this window: 0 <= firstSample <= endSample
    // <= length(), every signal number is one of the record's, and the files
    // of the signals hold every sample of a window that is not empty. Reads
    // no samples.
    Result<bool> checkWindow(const std::vector<int>& signals, std::int64_t firstSample,
                             std::int64_t endSample) const;

    // Samples firstSample up to (not including) endSample of the given
    // signals (numbers from 0, repeats allowed); fails where checkWindow does.
    Result<DigitalWindow> readDigital(const std::vector<int>& signals, std::int64_t firstSample,
                                      std::int64_t endSample);

    // readDigital of one signal into samples (its contents replaced), for a
    // caller that reads many short windows: the reader's own buffers are
    // reused, so a call allocates nothing once they have grown.
    Result<bool> readSignal(int signal, std::int64_t firstSample, std::int64_t endSample,
                            std::vector<int>& samples);

private:
    // The signals stored together in one file, frame by frame.
    struct SignalFile {
        ByteFile file;
        const SignalFormat* format;
        std::int64_t byteOffset;
        int signalsInFile;
        std::int64_t framesAvailable;  // whole frames the file holds
    };
    struct SignalPlace {
        std::size_t fileIndex;
        int positionInFrame;
    };

    SignalReader() = default;
    Result<std::size_t> decodeFileGroups(SignalFile& signalFile, std::int64_t firstSample,
                                         std::int64_t endSample, std::vector<std::uint8_t>& bytes,
                                         std::vector<int>& decoded);
    Result<std::vector<int>> readFileStream(SignalFile& signalFile, std::int64_t firstSample,
                                            std::int64_t endSample);

    RecordHeader header_;
    // Kept from one readSignal to the next for their capacity.
    std::vector<int> oneSignal_;
    std::vector<std::uint8_t> groupBytes_;
    std::vector<int> decoded_;
    std::vector<SignalFile> files_;
    std::vector<SignalPlace> places_;  // one for each signal of the header
    std::int64_t length_ = 0;
};

// openRecord, SignalReader::open and readDigital in one call.
Result<DigitalWindow> readDigital(const std::string& recordName,
                                  const std::vector<std::string>& searchFolders,
                                  const std::vector<int>& signals, std::int64_t firstSample,
                                  std::int64_t endSample);

// Whether a sample is the format's mark for a missing value.
bool isInvalidSample(const SignalSpec& signal, int sample);

// (sample - baseline) / gain in the signal's units; NaN for an invalid sample.
double toPhysical(const SignalSpec& signal, int sample);

// A DigitalWindow in physical units: values[k][i] belongs to signals[k].
struct PhysicalWindow {
    std::int64_t firstSample = 0;
    std::vector<int> signals;
    std::vector<std::vector<double>> values;  // NaN for invalid samples
};
PhysicalWindow toPhysical(const RecordHeader& header, const DigitalWindow& window);

}  // namespace record
