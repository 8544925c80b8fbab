// The samples of a FLAC signal file (formats 508, 516 and 524): one FLAC
// channel per signal of the file, one FLAC sample per frame. Decoded through
// libFLAC; a build without it (STANA_HAVE_FLAC unset) opens no FLAC file.
#pragma once

#include "common/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace record {

// Whether this build decodes FLAC signal files.
bool flacAvailable();

class FlacStream {
public:
    static common::Result<FlacStream> open(const std::string& path);
    FlacStream(FlacStream&&) noexcept;
    FlacStream& operator=(FlacStream&&) noexcept;
    ~FlacStream();

    int channels() const;
    std::int64_t frameCount() const;  // FLAC samples per channel

    // Frames first up to end, channel after channel within each frame,
    // appended to out. Reading on from the end of the last read needs no seek.
    common::Status read(std::int64_t first, std::int64_t end, std::vector<int>& out);

    struct State;

private:
    explicit FlacStream(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace record
