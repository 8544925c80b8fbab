// From options to output lines: signal selection, window edges, and reading
// the window in bounded pieces so that a long record needs little memory.
#include "rdsamp/sampleDump.h"

#include "rdsamp/sampleLines.h"
#include "record/recordClock.h"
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

Result<std::vector<int>> selectSignals(const record::OpenedRecord& record, const Options& options) {
    std::vector<int> selected;
    if (options.signals.empty()) {
        for (std::size_t s = 0; s < record.header.signals.size(); ++s)
            selected.push_back(static_cast<int>(s));
        return success(selected);
    }
    for (const std::string& wanted : options.signals) {
        const Result<int> signal = record::findSignal(record, wanted);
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

// The clock is read only when a time of day is asked for, so that a base
// time that is no time stops only the calls that need it.
bool needsClock(const Options& options) {
    const auto bracketed = [](const std::optional<std::string>& time) {
        return time && record::isBracketedTime(*time);
    };
    return bracketed(options.fromTime) || bracketed(options.toTime) ||
           (options.units != OutputUnits::digital && options.timeFormat == TimeFormat::timeAndDate);
}

// A time of day becomes the sample number it stands for; other times stay
// as they were typed.
Result<std::optional<std::string>> withoutTimeOfDay(const std::optional<std::string>& time,
                                                    const std::optional<record::RecordClock>& clock,
                                                    double frequency) {
    if (!time || !record::isBracketedTime(*time)) return success(time);
    const Result<std::int64_t> sample = record::resolveBracketedTime(*time, clock, frequency);
    if (!sample) return common::failureOf(sample);
    return success(std::optional<std::string>("s" + std::to_string(*sample)));
}

// The first sample from first on, before end, at which signal is valid;
// end when there is none. Read in pieces within one segment, as the output is.
Result<std::int64_t> firstValidSample(record::SignalReader& reader, int signal, std::int64_t first,
                                      std::int64_t end) {
    const record::SignalSpec& line = reader.header().signals[static_cast<std::size_t>(signal)];
    for (std::int64_t from = first, to = 0; from < end; from = to) {
        to = std::min({end, from + samplesPerPiece, reader.segmentEnd(from)});
        const Result<record::DigitalWindow> piece = reader.readDigital({signal}, from, to);
        if (!piece) return failure(piece.error);
        const std::vector<int>& samples = piece->samples[0];
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (!record::isInvalidSample(line, samples[i]))
                return success(from + static_cast<std::int64_t>(i));
    }
    return success(end);
}

}  // namespace

Status dumpSamples(const Options& options, const std::vector<std::string>& searchFolders,
                   const OutputSink& sink) {
    Result<record::OpenedRecord> record = record::openRecord(options.recordName, searchFolders);
    if (!record) return failure(record.error);
    const Result<std::vector<int>> signals = selectSignals(*record, options);
    if (!signals) return failure(signals.error);
    std::optional<int> startSignal;
    if (options.startSignal) {
        const Result<int> found = record::findSignal(*record, *options.startSignal);
        if (!found) return failure(found.error);
        startSignal = *found;
    }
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
    std::optional<record::RecordClock> clock;
    if (needsClock(options)) {
        const Result<std::optional<record::RecordClock>> read =
            record::recordClock(reader->header(), headerPath);
        if (!read) return failure(read.error);
        clock = *read;
    }
    const double frequency = header->samplingFrequency;
    const Result<std::optional<std::string>> fromTime =
        withoutTimeOfDay(options.fromTime, clock, frequency);
    if (!fromTime) return common::failureOf(fromTime);
    const Result<std::optional<std::string>> toTime =
        withoutTimeOfDay(options.toTime, clock, frequency);
    if (!toTime) return common::failureOf(toTime);
    Result<record::SampleSpan> window =
        record::resolveSpan({*fromTime, *toTime, options.lengthInterval}, frequency,
                            reader->length());
    if (!window) return common::failureOf(window);
    // A record without a base time is told from midnight.
    const LineLayout layout = lineLayoutOf(options, clock.value_or(record::RecordClock{}));
    const std::string headings =
        options.headings ? headingLines(layout, *header, *signals) : std::string();
    const auto writeHeadingsAlone = [&]() -> Status {
        return sink(headings) ? success() : failure("cannot write the output");
    };
    if (window->end <= window->first) return writeHeadingsAlone();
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
    if (startSignal) {
        if (const Status fits = reader->checkWindow({*startSignal}, window->first, heldEnd); !fits)
            return failure(fits.error);
        const Result<std::int64_t> first =
            firstValidSample(*reader, *startSignal, window->first, heldEnd);
        if (!first) return failure(first.error);
        window->first = *first;
        if (window->first == heldEnd)
            return heldEnd < window->end ? segmentsTooShort() : writeHeadingsAlone();
    }

    std::string text = headings;
    // A piece stays within one segment, so that the segments before one that
    // cannot be read are written, as WFDB's sampler writes them.
    for (std::int64_t first = window->first, end = 0; first < heldEnd; first = end) {
        end = std::min({heldEnd, first + samplesPerPiece, reader->segmentEnd(first)});
        const Result<record::DigitalWindow> piece = reader->readDigital(*signals, first, end);
        if (!piece) return failure(piece.error);
        appendSampleLines(text, layout, *header, *piece);
        if (!sink(text)) return failure("cannot write the output");
        text.clear();
    }
    if (heldEnd < window->end) return segmentsTooShort();
    return success();
}

}  // namespace rdsamp
