#include "stlog/streamedOutput.h"

#include <filesystem>
#include <system_error>

namespace stlog {

namespace {

// Written in pieces of about this size.
constexpr std::size_t bufferBytes = 1 << 16;
constexpr const char* partialSuffix = ".partial";

}  // namespace

common::Result<std::unique_ptr<StreamedOutput>> StreamedOutput::open(
    const std::optional<std::string>& path) {
    std::unique_ptr<StreamedOutput> output(new StreamedOutput());
    output->buffer_.reserve(bufferBytes * 2);
    if (!path) return common::success(std::move(output));
    output->path_ = *path;
    std::error_code error;
    const std::filesystem::path target = std::filesystem::u8path(*path);
    // A link is written through, as are devices and pipes: only a regular
    // file (or none) is replaced by a renamed one.
    const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
    const bool direct =
        std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    output->writtenPath_ = direct ? *path : *path + partialSuffix;
    output->file_.open(std::filesystem::u8path(output->writtenPath_),
                       std::ios::binary | std::ios::trunc);
    if (!output->file_) return common::failure("cannot create " + *path);
    return common::success(std::move(output));
}

StreamedOutput::~StreamedOutput() {
    if (finished_ || !path_ || writtenPath_ == *path_) return;
    file_.close();
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::u8path(writtenPath_), ignored);
}

std::string StreamedOutput::flush() {
    if (!failed_.empty() || buffer_.empty()) return failed_;
    if (path_) {
        file_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        if (!file_) failed_ = "cannot write " + *path_;
    } else if (std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
        failed_ = "cannot write the output";
    }
    buffer_.clear();
    return failed_;
}

std::string StreamedOutput::write(std::string_view text) {
    buffer_.append(text);
    return buffer_.size() >= bufferBytes ? flush() : failed_;
}

std::string StreamedOutput::finish() {
    if (!flush().empty()) return failed_;
    if (!path_) {
        if (std::fflush(stdout) != 0) failed_ = "cannot write the output";
        finished_ = true;
        return failed_;
    }
    file_.close();
    if (!file_) return failed_ = "cannot write " + *path_;
    if (writtenPath_ != *path_) {
        std::error_code error;
        std::filesystem::rename(std::filesystem::u8path(writtenPath_),
                                std::filesystem::u8path(*path_), error);
        if (error) return failed_ = "cannot write " + *path_;
    }
    finished_ = true;
    return failed_;
}

}  // namespace stlog
