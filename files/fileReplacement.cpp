// The fresh file is named beside the one it replaces, so that the rename
// stays within one file system.
#include "files/fileReplacement.h"

#include "files/scratchFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

namespace files {

using common::failure;
using common::Status;
using common::success;

namespace {

// A fresh file beside the file, under a name that nothing held: created
// exclusively, so that two writers never share one and a name that appears
// meanwhile is never followed or emptied; another name when one is taken (the
// clock makes a first collision unlikely). invalidHandle when none can be made.
// Its name holds the process's id (see scratchFiles.h), and it is remembered
// before it exists, so that no signal finds it unremembered.
osFile::Handle createFreshBeside(const std::filesystem::path& file, std::string& freshPath,
                                 int& slot, std::string& reason) {
    scratchFiles::removeStale(file.u8string());
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned long long attempt = 0;; ++attempt) {
        const std::string candidate =
            scratchFiles::scratchName(file.u8string(), (ticks + attempt) % 1000000ull);
        slot = scratchFiles::remember(candidate);
        bool taken = false;
        const osFile::Handle handle = osFile::createNewForWriting(candidate, taken);
        if (handle != osFile::invalidHandle) {
            freshPath = candidate;
            return handle;
        }
        reason = osFile::lastFailureReason();
        scratchFiles::forget(slot);
        slot = -1;
        if (!taken) return osFile::invalidHandle;
    }
}

}  // namespace

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {}

FileReplacement::~FileReplacement() { abandon(); }

void FileReplacement::keepFailure(const std::string& what, const std::string& reason) {
    if (!status_) return;
    status_ = failure(what + " " + path_ + (reason.empty() ? "" : ": " + reason));
}

void FileReplacement::abandon() {
    if (partial_ != osFile::invalidHandle) osFile::close(partial_);
    partial_ = osFile::invalidHandle;
    if (partialPath_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::u8path(partialPath_), ignored);
    partialPath_.clear();
    scratchFiles::forget(scratchSlot_);
    scratchSlot_ = -1;
}

void FileReplacement::start() {
    namespace fs = std::filesystem;
    started_ = true;
    const fs::path file = fs::u8path(path_);
    std::error_code error;
    const fs::file_type type = fs::symlink_status(file, error).type();
    if (type != fs::file_type::regular && type != fs::file_type::not_found) {
        direct_ = true;
        partial_ = osFile::createForWriting(path_);
        if (partial_ == osFile::invalidHandle)
            keepFailure("cannot create", osFile::lastFailureReason());
        return;
    }
    replacesOld_ = type == fs::file_type::regular;
    std::string reason;
    partial_ = createFreshBeside(file, partialPath_, scratchSlot_, reason);
    if (partial_ == osFile::invalidHandle) keepFailure("cannot create", reason);
}

void FileReplacement::reserve(std::int64_t bytes) {
    if (!started_) start();
    if (!status_ || direct_ || bytes <= reserved_) return;
    osFile::reserveSize(partial_, bytes);
    reserved_ = bytes;
}

void FileReplacement::write(std::string_view bytes) {
    if (!started_) start();
    if (!status_ || bytes.empty()) return;
    if (direct_) {
        if (!osFile::writeAll(partial_, bytes.data(), bytes.size())) keepFailure("cannot write");
        return;
    }
    // Placed before they are written, the bytes need no placing when the
    // file replaces another (see osFile::reserveSize); a file that outgrows
    // what was reserved reserves twice as much again.
    const std::int64_t wanted = written_ + static_cast<std::int64_t>(bytes.size());
    if (wanted > reserved_) reserve(std::max(wanted, 2 * reserved_));
    if (!osFile::writeAll(partial_, bytes.data(), bytes.size())) {
        keepFailure("cannot write");
        return;
    }
    written_ += static_cast<std::int64_t>(bytes.size());
}

Status FileReplacement::finish() {
    if (const Status completed = complete(); !completed) return completed;
    return commit();
}

Status FileReplacement::complete() {
    if (!started_) start();
    if (completed_) return status_;
    completed_ = true;
    if (!status_) {
        abandon();
        return status_;
    }
    if (direct_) {
        const bool closed = osFile::close(partial_);
        partial_ = osFile::invalidHandle;
        if (!closed) keepFailure("cannot write");
        return status_;
    }
    const bool trimmed = reserved_ <= written_ || osFile::setSize(partial_, written_);
    const bool closed = osFile::close(partial_) && trimmed;
    partial_ = osFile::invalidHandle;
    if (!closed) {
        keepFailure("cannot write");
        abandon();
    }
    return status_;
}

Status FileReplacement::commit() {
    namespace fs = std::filesystem;
    if (!completed_) return failure("cannot replace " + path_ + ": not completed");
    if (!status_ || direct_ || partialPath_.empty()) return status_;
    std::error_code error;
    const fs::path file = fs::u8path(path_);
    const fs::path partial = fs::u8path(partialPath_);
    // The file replaced keeps its permissions.
    if (replacesOld_) fs::permissions(partial, fs::status(file, error).permissions(), error);
    fs::rename(partial, file, error);
    if (error) {
        keepFailure("cannot replace");
        abandon();
        return status_;
    }
    partialPath_.clear();
    scratchFiles::forget(scratchSlot_);
    scratchSlot_ = -1;
    return success();
}

}  // namespace files
