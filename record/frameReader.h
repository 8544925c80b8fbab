// Reading the frames of one single-segment record: which file, which bytes
// and which place in a frame each signal's samples have, skew applied.
#pragma once

#include "common/result.h"
#include "files/byteFile.h"
#include "record/flacStream.h"
#include "record/header.h"
#include "record/plainSignalLayout.h"
#include "record/signalFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace record {

// A frame holds samplesPerFrame samples of every signal; frames are what the
// record line's frequency counts.
class FrameReader {
public:
    // Opens the signal files of the signals that this build can decode, so
    // that a missing one fails here. Signals of other formats are noted, and
    // refused only when they are read.
    static common::Result<FrameReader> open(const RecordHeader& header,
                                            const std::string& headerPath,
                                            const std::string& signalFolder);

    const RecordHeader& header() const { return header_; }

    // The header's frame count, or when that is 0 what the shortest file holds.
    std::int64_t frameCount() const { return frameCount_; }

    // Whether frames first to end of this signal can be read: the signal's
    // format is decoded by this build and its file holds those frames (when
    // there are any).
    common::Status checkFrames(int signal, std::int64_t first, std::int64_t end) const;

    // out[k] gets the samples of signals[k] in frames first up to end,
    // samplesPerFrame of them for each frame. Invalid samples, null signals
    // and skewed samples past the end of the file are invalidSampleMark.
    common::Status readFrames(const std::vector<int>& signals, std::int64_t first, std::int64_t end,
                              std::vector<std::vector<int>>& out);

    // What readFrames gives for this one signal, into out (what it held is
    // replaced, its room kept): only its file is read, only from the frame
    // its skew starts at, and once out has room nothing is allocated. For a
    // reader that reads many short windows of one signal.
    common::Status readSignalFrames(int signal, std::int64_t first, std::int64_t end,
                                    std::vector<int>& out);

    // Where the signal's samples lie in its file, when nothing but its bytes
    // stands between them and their values (see plainSignalLayout.h); empty
    // for a null signal, an oversampled or skewed one, FLAC and format 8.
    std::optional<PlainSignalLayout> plainLayout(int signal) const;

private:
    // The signals stored together in one file, frame by frame.
    struct SignalFile {
        std::optional<files::ByteFile> bytes;  // formats of groups and format 8
        std::optional<FlacStream> flac;
        int flacSamplesPerFrame = 1;  // FLAC samples of each channel in a frame
        const SignalFormat* format = nullptr;
        std::int64_t byteOffset = 0;
        int samplesPerFrame = 0;  // of all its signals together
        std::int64_t framesAvailable = 0;
        std::vector<int> initialValues;     // format 8: one for each sample of a frame
        std::int64_t differencesFrame = 0;  // format 8: the frame that runningValues lead to
        std::vector<int> runningValues;     // format 8: the last value of each signal
        std::vector<int> signalOfSlot;      // format 8: the file's signal of each sample of a frame
        std::string path;
        // Kept from one read to the next for their room: a reader that reads
        // many short windows allocates them once.
        std::vector<std::uint8_t> groupBytes;
        std::vector<int> decoded;
    };
    struct SignalPlace {
        int fileIndex = -1;  // -1: a null signal or one this build cannot decode
        int offsetInFrame = 0;
        int samplesPerFrame = 1;
        int skew = 0;
        std::string unreadable;  // why the signal cannot be read; empty when it can
    };

    FrameReader() = default;
    // The file at path, opened for signal, with room for signalsLeft signals
    // should the later ones share it.
    static common::Result<SignalFile> openSignalFile(const SignalSpec& signal,
                                                     const SignalFormat& format,
                                                     const std::string& path,
                                                     std::size_t signalsLeft);
    // How many frames the file holds, once every signal that shares it is known.
    static common::Status countFrames(SignalFile& signalFile);
    common::Status readFileFrames(SignalFile& signalFile, std::int64_t first, std::int64_t end,
                                  std::vector<int>& out);
    common::Status readGroups(SignalFile& signalFile, std::int64_t first, std::int64_t end,
                              std::vector<int>& out);
    common::Result<std::size_t> decodeStream(SignalFile& signalFile, std::int64_t streamFirst,
                                             std::int64_t streamEnd);
    common::Status readSignalGroups(const SignalPlace& place, std::int64_t first, std::int64_t end,
                                    std::vector<int>& out);
    common::Status readFlac(SignalFile& signalFile, std::int64_t first, std::int64_t end,
                            std::vector<int>& out);
    common::Status readDifferences(SignalFile& signalFile, std::int64_t first, std::int64_t end,
                                   std::vector<int>& out);

    RecordHeader header_;
    std::string headerPath_;
    std::vector<SignalFile> files_;
    std::vector<SignalPlace> places_;  // one for each signal of the header
    std::vector<std::vector<int>>
        streams_;  // readFrames' samples of each file, kept for their room
    std::int64_t frameCount_ = 0;
};

}  // namespace record
