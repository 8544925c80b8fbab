// The FLAC reader of a build without libFLAC: every FLAC file is refused.
#include "record/flacStream.h"

#ifndef STANA_HAVE_FLAC

namespace record {

using common::failure;
using common::Result;
using common::Status;


struct FlacStream::State {};

bool flacAvailable() { return false; }

Result<FlacStream> FlacStream::open(const std::string& path) {
    return failure("cannot read FLAC signal file " + path + ": this build has no FLAC decoder");
}

FlacStream::FlacStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
FlacStream::FlacStream(FlacStream&&) noexcept = default;
FlacStream& FlacStream::operator=(FlacStream&&) noexcept = default;
FlacStream::~FlacStream() = default;

int FlacStream::channels() const { return 0; }
std::int64_t FlacStream::frameCount() const { return 0; }

Status FlacStream::read(std::int64_t, std::int64_t, std::vector<int>&) {
    return failure("this build has no FLAC decoder");
}

}  // namespace record

#endif
