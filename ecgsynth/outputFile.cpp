// Binary streams, so that line ends are "\n" on every platform.
#include "ecgsynth/outputFile.h"

#include "files/osFile.h"

#include <filesystem>
#include <utility>

namespace ecgsynth {

OutputFile::OutputFile(std::string path, std::ofstream out)
    : path_(std::move(path)), out_(std::move(out)) {}

common::Result<OutputFile> OutputFile::create(const std::string& path) {
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    if (!out) {
        return common::failure("cannot create " + path + ": " + files::osFile::lastFailureReason());
    }
    return common::success(OutputFile(path, std::move(out)));
}

void OutputFile::write(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

common::Status OutputFile::finish() {
    out_.close();
    if (!out_) {
        return common::failure("cannot write " + path_);
    }
    return common::success();
}

}  // namespace ecgsynth
