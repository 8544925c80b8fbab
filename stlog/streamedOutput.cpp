#include "stlog/streamedOutput.h"

#include "files/osFile.h"

#include <filesystem>
#include <system_error>

namespace stlog {

namespace {

// Written in pieces of about this size.
constexpr std::size_t bufferBytes = 1 << 16;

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
    // file (or none) is replaced by a renamed one. Those are written as they
    // go, where a FileReplacement would keep their bytes until the end.
    const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        output->direct_.open(target, std::ios::binary | std::ios::trunc);
        if (!output->direct_)
            return common::failure("cannot create " + *path + ": " +
                                   files::osFile::lastFailureReason());
        return common::success(std::move(output));
    }
    output->replacement_ = std::make_unique<files::FileReplacement>(*path);
    output->replacement_->reserve(0);  // makes the fresh file now, so that a failure shows early
    if (!output->replacement_->status())
        return common::failure(output->replacement_->status().error);
    return common::success(std::move(output));
}

// An unfinished replacement removes its fresh file by itself.
StreamedOutput::~StreamedOutput() = default;

common::Status StreamedOutput::flush() {
    if (!written_ || buffer_.empty()) return written_;
    if (replacement_) {
        replacement_->write(buffer_);
        if (!replacement_->status()) written_ = replacement_->status();
    } else if (path_) {
        direct_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        if (!direct_) written_ = common::failure("cannot write " + *path_);
    } else if (std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
        written_ = common::failure("cannot write the output");
    }
    buffer_.clear();
    return written_;
}

common::Status StreamedOutput::write(std::string_view text) {
    buffer_.append(text);
    return buffer_.size() >= bufferBytes ? flush() : written_;
}

common::Status StreamedOutput::finish() {
    if (const common::Status completed = complete(); !completed) return completed;
    return commit();
}

common::Status StreamedOutput::complete() {
    if (const common::Status flushed = flush(); !flushed) return flushed;
    if (replacement_) {
        const common::Status status = replacement_->complete();
        if (!status) written_ = status;
    } else if (path_) {
        direct_.close();
        if (!direct_) written_ = common::failure("cannot write " + *path_);
    } else if (std::fflush(stdout) != 0) {
        written_ = common::failure("cannot write the output");
    }
    return written_;
}

common::Status StreamedOutput::commit() {
    if (!written_ || !replacement_) return written_;
    const common::Status status = replacement_->commit();
    if (!status) written_ = status;
    return written_;
}

}  // namespace stlog
