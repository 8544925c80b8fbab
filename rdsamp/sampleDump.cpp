// From options to output lines: signal selection, window edges, and reading
// the window in bounded pieces so that a long record needs little memory.
#include "rdsamp/sampleDump.h"

#include "rdsamp/sampleLines.h"
#include "record/numberText.h"
#include "record/sampleSpan.h"
#include "record/signalReader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace rdsamp {
namespace {

using common::failure;
using common::Result;
using common::Status;
using common::success;

// Samples read and formatted at a time.
constexpr std::int64_t samplesPerPiece = 8192;

bool isSignalNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), record::isDecimalDigit);
}

// A signal by number from 0, else by its description.
Result<int> findSignal(const record::OpenedRecord& record, const std::string& wanted) {
    const std::vector<record::SignalSpec>& signals = record.header.signals;
    if (isSignalNumber(wanted)) {
        const std::optional<int> number = record::readInteger(wanted);
        if (number && static_cast<std::size_t>(*number) < signals.size()) return success(*number);
    }
    for (std::size_t s = 0; s < signals.size(); ++s)
        if (signals[s].description == wanted) return success(static_cast<int>(s));
    return failure(record.headerPath + ": record " + record.header.recordName +
                   " has no signal \"" + record::quotable(wanted) + "\"");
}

Result<std::vector<int>> selectSignals(const record::OpenedRecord& record, const Options& options) {
    std::vector<int> selected;
    if (options.signals.empty()) {
        for (std::size_t s = 0; s < record.header.signals.size(); ++s)
            selected.push_back(static_cast<int>(s));
        return success(selected);
    }
    for (const std::string& wanted : options.signals) {
        const Result<int> signal = findSignal(record, wanted);
        if (!signal) return failure(signal.error);
        selected.push_back(*signal);
    }
    return success(selected);
}

// The frames that a multi-segment record's segments hold together; none
// for a record of one segment, whose signal files are checked as they open.
std::optional<std::int64_t> framesInSegments(const record::RecordHeader& header) {
    if (header.segments.empty()) return std::nullopt;
    std::int64_t frames = 0;
    for (const record::SegmentSpec& segment : header.segments) frames += segment.sampleCount;
    return frames;
}

}  // namespace

Status dumpSamples(const Options& options, const std::vector<std::string>& searchFolders,
                   const OutputSink& sink) {
    Result<record::OpenedRecord> record = record::openRecord(options.recordName, searchFolders);
    if (!record) return failure(record.error);
    const Result<std::vector<int>> signals = selectSignals(*record, options);
    if (!signals) return failure(signals.error);
    const std::optional<std::int64_t> segmentFrames = framesInSegments(record->header);
    const std::string headerPath = record->headerPath;
    Result<record::SignalReader> reader =
        record::SignalReader::open(std::move(*record), options.highResolution
                                                           ? record::Resolution::high
                                                           : record::Resolution::low);
    if (!reader) return failure(reader.error);
    // Under -H a sample number counts samples of the fastest signal, and
    // times and seconds are on that scale: the lines are written with a copy
    // of the header that says so, made only when the scale is another.
    const record::RecordHeader* header = &reader->header();
    std::optional<record::RecordHeader> highResolutionHeader;
    if (reader->ticksPerFrame() != 1) {
        highResolutionHeader = *header;
        highResolutionHeader->samplingFrequency = reader->frequency();
        header = &*highResolutionHeader;
    }
    const Result<record::SampleSpan> window =
        record::resolveSpan({options.fromTime, options.toTime, options.lengthInterval},
                            header->samplingFrequency, reader->length());
    if (!window) return common::failureOf(window);
    if (window->end <= window->first) return success();
    // A master header may declare more frames than its segments hold: the
    // record ends with its segments, as a record ends with a short signal
    // file, rather than run on with invalid samples that no file holds.
    std::int64_t heldEnd = window->end;
    if (segmentFrames && *segmentFrames < reader->length() / reader->ticksPerFrame())
        heldEnd = std::min(heldEnd, *segmentFrames * reader->ticksPerFrame());
    const auto segmentsTooShort = [&] {
        return failure(headerPath + ": the segments are too short: they hold " +
                       std::to_string(*segmentFrames * reader->ticksPerFrame()) +
                       " samples of each signal, the record " + std::to_string(reader->length()));
    };
    if (heldEnd <= window->first) return segmentsTooShort();
    if (const Status fits = reader->checkWindow(*signals, window->first, heldEnd); !fits)
        return failure(fits.error);

    std::string text;
    // A piece stays within one segment, so that the segments before one that
    // cannot be read are written, as WFDB's sampler writes them.
    for (std::int64_t first = window->first, end = 0; first < heldEnd; first = end) {
        end = std::min({heldEnd, first + samplesPerPiece, reader->segmentEnd(first)});
        const Result<record::DigitalWindow> piece = reader->readDigital(*signals, first, end);
        if (!piece) return failure(piece.error);
        text.clear();
        appendSampleLines(text, options.units, *header, *piece);
        if (!sink(text)) return failure("cannot write the output");
    }
    if (heldEnd < window->end) return segmentsTooShort();
    return success();
}

}  // namespace rdsamp
