/*
 * Builds a demo record entirely in memory and writes it to a folder. The options become samples
 * and beats in one block, the header is then filled in from those samples, and the companion files
 * are encoded from the header and beats. Writing goes through a scratch folder, after which the
 * finished file names are handed back in the order they are to be placed. The header passed in
 * must therefore describe the same record.
 */
#include "ecgsynth/tests/wholeDemoRecord.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "beatfile/beatRecords.h"
#include "beatfile/tests/beatLines.h"
#include "record/annotation.h"
#include "record/recordWriter.h"

namespace ecgsynth {
namespace {

namespace fs = std::filesystem;

// Makes one line per beat, in beat order, measured on the first signal; the record must hold at
// least one signal, as front() of an empty list is undefined.
std::string beatFileText(const record::RecordHeader& header, const SynthRecord& record) {
    std::vector<beatfile::BeatRecord> lines;
    lines.reserve(record.beats.size());
    for (const Beat& beat : record.beats) {
        lines.push_back(beatLine(header, beat, 0, record.adcSamples.front()));
    }
    return beatfile::testing::beatLines(lines);
}

// The names of the record's files in the order they are moved into place:
// signal files, companions, and the header, which makes the record visible.
std::vector<std::string> placementOrder(const record::RecordHeader& header,
                                        const std::vector<NamedFile>& companions) {
    std::vector<std::string> names;
    for (const record::SignalSpec& signal : header.signals) {
        // Signals may share one file: two signals both stored in NAME.dat give that name once, so
        // the list becomes NAME.dat, the companions, NAME.hea.
        if (std::find(names.begin(), names.end(), signal.fileName) == names.end()) {
            names.push_back(signal.fileName);
        }
    }
    for (const NamedFile& file : companions) {
        names.push_back(file.name);
    }
    names.push_back(header.recordName + ".hea");
    return names;
}

common::Status writeIntoScratch(const fs::path& scratch, const record::RecordHeader& header,
                                const SynthRecord& record,
                                const std::vector<NamedFile>& companions) {
    auto written = record::writeRecord(scratch.u8string(), header, record.adcSamples);
    if (!written) {
        return written;
    }
    return writeNamedFiles(scratch, companions);
}

}  // namespace

SynthRecord synthesize(const SynthOptions& options) {
    DemoStream stream = startDemoStream(options);
    SynthRecord record;
    record.adcSamples = nextDemoBlock(stream, options.lengthSamples);
    // Moved out last, because this empties the stream's own list and no further block could be
    // drawn from it.
    record.beats = std::move(stream.beats);
    return record;
}

std::vector<double> cleanSignalMv(const std::vector<Beat>& beats, const LeadShape& lead,
                                  std::int64_t lengthSamples) {
    // Starts at zero because the waves are added onto what is there; lengthSamples must not be
    // negative, since the cast would turn it into a huge size.
    std::vector<double> mv(static_cast<std::size_t>(lengthSamples), 0.0);
    addBeatWaves(beats, 0, lead, 0, mv);
    return mv;
}

record::RecordHeader demoHeader(const SynthOptions& options, const SynthRecord& record) {
    record::RecordHeader header = demoHeaderFields(options);
    record::setSampleSummaries(header, record.adcSamples);
    return header;
}

common::Result<std::vector<NamedFile>> companionFiles(const record::RecordHeader& header,
                                                      const SynthRecord& record) {
    const std::string& name = header.recordName;
    // The only step here that reports failure, so it runs before the other texts are built.
    auto annotationBytes = record::encodeAnnotations(beatAnnotations(record.beats), name + ".atr");
    if (!annotationBytes) {
        return common::failure(annotationBytes.error);
    }
    std::vector<NamedFile> files;
    files.push_back({name + ".atr", std::move(*annotationBytes)});
    files.push_back({name + ".qrs", beatFileText(header, record)});
    files.push_back({name + ".truth.csv", truthText(record.beats)});
    return common::success(std::move(files));
}

common::Status writeWholeDemoRecord(const std::string& folder, const record::RecordHeader& header,
                                    const SynthRecord& record, Replacing replacing) {
    // Encoded before any writing starts, so a failure here leaves the folder untouched.
    const auto companions = companionFiles(header, record);
    if (!companions) {
        return common::failure(companions.error);
    }
    return writeStreamedRecord(
        folder, header.recordName,
        [&](const fs::path& scratch) -> common::Result<std::vector<std::string>> {
            if (auto written = writeIntoScratch(scratch, header, record, *companions); !written) {
                return common::failure(written.error);
            }
            return common::success(placementOrder(header, *companions));
        },
        renameFile, replacing);
}

}  // namespace ecgsynth
