// FLAC signal files through libFLAC's stream decoder: one decoded FLAC
// block is kept, reads that go on from it decode the next block, and any
// other read seeks.
#include "record/flacStream.h"

#ifdef STANA_HAVE_FLAC

#include <FLAC/stream_decoder.h>

#include <algorithm>

namespace record {

using common::failure;
using common::Result;
using common::Status;
using common::success;


struct FlacStream::State {
    FLAC__StreamDecoder* decoder = nullptr;
    std::string path;
    int channels = 0;
    std::int64_t frameCount = 0;
    std::vector<int> block;        // the last decoded block, channel after channel in each frame
    std::int64_t blockFirst = 0;   // its first frame
    std::int64_t blockFrames = 0;  // its length in frames
    bool failed = false;           // the decoder reported an error in the stream

    ~State() {
        if (decoder) FLAC__stream_decoder_delete(decoder);
    }
};

namespace {

FLAC__StreamDecoderWriteStatus keepBlock(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const buffer[], void* client) {
    auto& state = *static_cast<FlacStream::State*>(client);
    const auto frames = static_cast<std::size_t>(frame->header.blocksize);
    const auto channels = static_cast<std::size_t>(frame->header.channels);
    if (static_cast<int>(channels) != state.channels) {
        state.failed = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    // The decoder gives every block's place as a sample number, also after a
    // seek, which starts the block at the sample sought.
    state.blockFirst = static_cast<std::int64_t>(frame->header.number.sample_number);
    state.blockFrames = static_cast<std::int64_t>(frames);
    state.block.resize(frames * channels);
    for (std::size_t c = 0; c < channels; ++c) {
        const FLAC__int32* samples = buffer[c];
        int* out = state.block.data() + c;
        for (std::size_t i = 0; i < frames; ++i) out[i * channels] = samples[i];
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void noteStreamInfo(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata,
                    void* client) {
    auto& state = *static_cast<FlacStream::State*>(client);
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) return;
    state.channels = static_cast<int>(metadata->data.stream_info.channels);
    state.frameCount = static_cast<std::int64_t>(metadata->data.stream_info.total_samples);
}

void noteError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client) {
    static_cast<FlacStream::State*>(client)->failed = true;
}

}  // namespace

bool flacAvailable() { return true; }

Result<FlacStream> FlacStream::open(const std::string& path) {
    auto state = std::make_unique<State>();
    state->path = path;
    state->decoder = FLAC__stream_decoder_new();
    if (!state->decoder) return failure("cannot open FLAC signal file " + path);
    if (FLAC__stream_decoder_init_file(state->decoder, path.c_str(), keepBlock, noteStreamInfo,
                                       noteError,
                                       state.get()) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return failure("cannot open signal file " + path);
    if (!FLAC__stream_decoder_process_until_end_of_metadata(state->decoder) || state->failed ||
        state->channels == 0)
        return failure(path + " is not a FLAC file that can be read");
    return success(FlacStream(std::move(state)));
}

FlacStream::FlacStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
FlacStream::FlacStream(FlacStream&&) noexcept = default;
FlacStream& FlacStream::operator=(FlacStream&&) noexcept = default;
FlacStream::~FlacStream() = default;

int FlacStream::channels() const { return state_->channels; }
std::int64_t FlacStream::frameCount() const { return state_->frameCount; }

Status FlacStream::read(std::int64_t first, std::int64_t end, std::vector<int>& out) {
    State& state = *state_;
    const auto channels = static_cast<std::size_t>(state.channels);
    out.reserve(out.size() + static_cast<std::size_t>(end - first) * channels);
    std::int64_t at = first;
    while (at < end) {
        const std::int64_t blockEnd = state.blockFirst + state.blockFrames;
        if (at >= state.blockFirst && at < blockEnd) {
            const std::int64_t stop = std::min(end, blockEnd);
            const auto from = static_cast<std::size_t>(at - state.blockFirst) * channels;
            const auto to = static_cast<std::size_t>(stop - state.blockFirst) * channels;
            out.insert(out.end(), state.block.begin() + static_cast<std::ptrdiff_t>(from),
                       state.block.begin() + static_cast<std::ptrdiff_t>(to));
            at = stop;
            continue;
        }
        state.blockFrames = 0;
        const bool moved =
            at == blockEnd
                ? FLAC__stream_decoder_process_single(state.decoder)
                : FLAC__stream_decoder_seek_absolute(state.decoder, static_cast<FLAC__uint64>(at));
        if (!moved &&
            FLAC__stream_decoder_get_state(state.decoder) == FLAC__STREAM_DECODER_SEEK_ERROR)
            FLAC__stream_decoder_flush(state.decoder);
        if (!moved || state.failed || state.blockFrames == 0 || at < state.blockFirst ||
            at >= state.blockFirst + state.blockFrames)
            return failure("cannot decode " + state.path + " at frame " + std::to_string(at));
    }
    return success();
}

}  // namespace record

#endif
