// Where the samples of a signal lie when its file's bytes are all there is
// to them: one sample a frame, no skew, a format of whole groups (not FLAC,
// not format 8's running sums). A reader that knows this can decode a window
// of the signal straight from the file's bytes (sequentialSignal.h).
#pragma once

#include "record/signalFormat.h"

#include <cstdint>
#include <string>

namespace record {

struct PlainSignalLayout {
    std::string path;  // the signal file
    const SignalFormat* format = nullptr;
    std::int64_t byteOffset = 0;       // where frame 0 starts in the file
    int samplesPerFrame = 1;           // of every signal of the file together
    int offsetInFrame = 0;             // the signal's place in each frame
    std::int64_t framesAvailable = 0;  // whole frames that the file holds
};

}  // namespace record
