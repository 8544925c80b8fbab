// Opening a record (its header and signal files) and reading windows of its
// samples, in ADC units or in physical units.
#pragma once

#include "common/result.h"
#include "record/frameReader.h"
#include "record/header.h"
#include "record/signalFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace record {

struct OpenedRecord {
    std::string headerPath;    // for messages
    std::string signalFolder;  // signal file names are relative to it
    // For a multi-segment record, its signals are those of the layout header
    // (variable layout: segment 0 with no samples) or else of the first
    // segment (fixed layout), and a sampleCount of 0 becomes the segments' sum.
    RecordHeader header;
    bool variableLayout = false;
    std::vector<std::string> searchFolders;  // segment headers are found there
};

// Finds recordName through searchFolders (see recordSearch.h) and parses its
// header, and for a multi-segment record the header that gives its signals.
common::Result<OpenedRecord> openRecord(const std::string& recordName,
                                        const std::vector<std::string>& searchFolders);

// A signal of the record by number from 0, or else by its description, as the
// tools' -s names one; the failure names the header and the signal asked for.
common::Result<int> findSignal(const OpenedRecord& record, const std::string& wanted);

// Fails for a record without signals (a header may declare none, and a
// multi-segment record of gaps only has none), naming its header: a tool that
// measures a signal says so before it reads anything.
common::Status requireSignals(const OpenedRecord& record);

// The record's own files: its header and the signal files the header names
// (for a multi-segment record, the master header and the files it names).
std::vector<std::string> recordFiles(const OpenedRecord& record);

// Samples of some signals over a run of consecutive sample numbers.
struct DigitalWindow {
    std::int64_t firstSample = 0;
    std::vector<int> signals;               // signal numbers, in the order asked for
    std::vector<std::vector<int>> samples;  // samples[k][i]: signals[k] at firstSample + i

    std::int64_t sampleCount() const {
        return samples.empty() ? 0 : static_cast<std::int64_t>(samples.front().size());
    }
};

// What a sample number counts when signals have several samples per frame.
enum class Resolution {
    low,   // frames: an oversampled signal gives the mean of its samples in the frame
    high,  // samples of the fastest signal: slower signals repeat their samples
};

// Reads windows of a record's samples. Keeps every signal file of the record
// open; each read seeks straight to the first byte it needs (format 8 reads
// on from the last read). The segments of a multi-segment record are opened
// as the reads reach them.
class SignalReader {
public:
    // Opens every signal file of the record (of its first segment), so that
    // a missing one fails here. The reader keeps the record: a caller that
    // needs it no more hands it over (std::move) rather than have it copied.
    static common::Result<SignalReader> open(OpenedRecord record,
                                             Resolution resolution = Resolution::low);

    const RecordHeader& header() const { return header_; }

    // Samples per signal: the header's frame count (or when that is 0 what
    // the shortest signal file holds) times ticksPerFrame().
    std::int64_t length() const { return frameCount_ * ticksPerFrame_; }

    // 1 at low resolution; at high resolution the most samples per frame
    // that a signal has.
    int ticksPerFrame() const { return ticksPerFrame_; }

    // Sample numbers per second: the record's frequency times ticksPerFrame().
    double frequency() const { return header_.samplingFrequency * ticksPerFrame_; }

    // Whether readDigital can read this window: 0 <= firstSample <= endSample
    // <= length(), every signal number is one of the record's and can be
    // decoded by this build, and the files of the signals hold every sample
    // of a window that is not empty (in a multi-segment record, of the
    // window's first segment; later ones are checked as they are read).
    // Reads no samples.
    common::Status checkWindow(const std::vector<int>& signals, std::int64_t firstSample,
                               std::int64_t endSample);

    // The end of the samples from sample on that lie in the same segment (the
    // record's length for a single-segment record): a reader that reads up to
    // there at a time gets every segment before one that fails to open.
    std::int64_t segmentEnd(std::int64_t sample) const;

    // Samples firstSample up to (not including) endSample of the given
    // signals (numbers from 0, repeats allowed); fails where checkWindow does.
    // Missing samples are invalidSampleMark.
    common::Result<DigitalWindow> readDigital(const std::vector<int>& signals,
                                              std::int64_t firstSample, std::int64_t endSample);

    // The samples that readDigital({signal}, firstSample, endSample) gives,
    // into samples (what it held is replaced, its room kept). A reader that
    // walks a record in many short windows of one signal reads each through
    // the same buffers: a single-segment record at low resolution (or with
    // no oversampled signal) is read with no allocation once samples has
    // room; multi-segment records and high resolution go through readDigital.
    common::Status readSignal(int signal, std::int64_t firstSample, std::int64_t endSample,
                              std::vector<int>& samples);

    // Where the signal's samples lie in its file (see plainSignalLayout.h),
    // for a single-segment record whose sample numbers are frames: what
    // readSignal gives is then the file's bytes decoded. Empty otherwise.
    std::optional<PlainSignalLayout> plainLayout(int signal) const;

private:
    struct Segment {
        std::string recordName;  // "~" for a gap
        std::int64_t firstFrame = 0;
        std::int64_t frameCount = 0;
        std::optional<FrameReader> frames;  // once opened; never for a gap
        std::vector<int> signalOf;          // the segment's signal of each record signal; -1 none
    };

    SignalReader() = default;
    common::Status openSegment(Segment& segment);
    common::Status checkSegment(Segment& segment, const int* signals, std::size_t signalCount,
                                std::int64_t firstFrame, std::int64_t endFrame);
    common::Status checkSignals(const int* signals, std::size_t signalCount,
                                std::int64_t firstSample, std::int64_t endSample);
    common::Status readSegment(Segment& segment, const std::vector<int>& signals,
                               std::int64_t firstFrame, std::int64_t endFrame,
                               std::vector<std::vector<int>>& frames, std::vector<int>& perFrame);

    RecordHeader header_;
    std::string signalFolder_;
    std::vector<std::string> searchFolders_;
    bool variableLayout_ = false;
    std::vector<Segment> segments_;
    std::int64_t frameCount_ = 0;
    int ticksPerFrame_ = 1;
};

// openRecord, SignalReader::open and readDigital in one call.
common::Result<DigitalWindow> readDigital(const std::string& recordName,
                                          const std::vector<std::string>& searchFolders,
                                          const std::vector<int>& signals, std::int64_t firstSample,
                                          std::int64_t endSample);

// Whether a sample is missing: invalidSampleMark, or the mark of the signal's format.
bool isInvalidSample(const SignalSpec& signal, int sample);

// (sample - baseline) / gain in the signal's units; NaN for an invalid sample.
double toPhysical(const SignalSpec& signal, int sample);

// How far apart two of the signal's values can lie, in its units: the range
// of the samples its format stores over its gain (format 8 sums differences
// into 16-bit samples; a format this build does not know, 32 bits).
double physicalSpan(const SignalSpec& signal);

// A DigitalWindow in physical units: values[k][i] belongs to signals[k].
struct PhysicalWindow {
    std::int64_t firstSample = 0;
    std::vector<int> signals;
    std::vector<std::vector<double>> values;  // NaN for invalid samples
};
PhysicalWindow toPhysical(const RecordHeader& header, const DigitalWindow& window);

}  // namespace record
