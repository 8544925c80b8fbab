// Record writing through the same format table and header writer that the
// reader uses, so that what is written reads back as it was.
#include "record/recordWriter.h"

#include "files/byteFile.h"
#include "record/recordSearch.h"
#include "record/signalFormat.h"

#include <algorithm>

namespace record {

using common::failure;
using common::Result;
using common::Status;


void setSampleSummaries(RecordHeader& header,
                        const std::vector<std::vector<int>>& samplesBySignal) {
    const std::size_t count = std::min(header.signals.size(), samplesBySignal.size());
    for (std::size_t s = 0; s < count; ++s) {
        const std::vector<int>& samples = samplesBySignal[s];
        header.signals[s].initialValue = samples.empty() ? 0 : samples.front();
        header.signals[s].checksum = checksum16(samples);
    }
    header.sampleCount =
        samplesBySignal.empty() ? 0 : static_cast<std::int64_t>(samplesBySignal.front().size());
}

Status writeRecord(const std::string& folder, const RecordHeader& header,
                   const std::vector<std::vector<int>>& samplesBySignal) {
    if (samplesBySignal.size() != header.signals.size())
        return failure(
            "record " + header.recordName + ": " + std::to_string(header.signals.size()) +
            " signals in the header, samples for " + std::to_string(samplesBySignal.size()));
    std::vector<std::string> written;
    for (const SignalSpec& first : header.signals) {
        if (std::find(written.begin(), written.end(), first.fileName) != written.end()) continue;
        written.push_back(first.fileName);
        const SignalFormat* format = findSignalFormat(first.format);
        if (!format)
            return failure("signal format " + std::to_string(first.format) + " is not supported");
        std::vector<std::vector<int>> inFile;
        for (std::size_t s = 0; s < header.signals.size(); ++s)
            if (header.signals[s].fileName == first.fileName) inFile.push_back(samplesBySignal[s]);
        const Result<std::vector<std::uint8_t>> bytes =
            encodeSamples(*format, interleaveFrames(inFile));
        if (!bytes) return failure(first.fileName + ": " + bytes.error);
        std::string fileBytes(static_cast<std::size_t>(first.byteOffset), '\0');
        fileBytes.append(bytes->begin(), bytes->end());
        if (const Status done = files::writeWholeFile(joinPath(folder, first.fileName), fileBytes);
            !done)
            return done;
    }
    return files::writeWholeFile(joinPath(folder, header.recordName + headerSuffix),
                                 formatHeader(header));
}

}  // namespace record
