// A file written in pieces that replaces the file at a path whole or not at
// all: the pieces go to a fresh file beside it, renamed over it once all of
// them are written, so that a failure at any point (a full disk, a fault
// found halfway through the input) leaves an older file as it was and no
// partial file behind. What is at the path and is neither a regular file nor
// missing (/dev/null, /dev/stdout, a pipe, a link) cannot be replaced: it is
// opened at the first write and written through as the pieces come, so that
// memory does not grow with the output (a failure partway leaves there what
// was written before it; complete() closes it, and commit() has nothing to do).
#pragma once

#include "common/result.h"
#include "files/osFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace files {

class FileReplacement {
public:
    // Nothing is created before the first reserve or write: a caller that
    // fails before either leaves no trace.
    explicit FileReplacement(std::string path);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Without finish, the fresh file is removed and the path keeps what it had.
    ~FileReplacement();

    // Tells that the file will hold about this many bytes: they are placed
    // at once, and what is placed and not written is let go at finish. A
    // file that replaces another costs less to place whole than in pieces.
    void reserve(std::int64_t bytes);

    // Adds bytes at the end. A failure (messages name the path, not the
    // fresh file) is kept for finish to report; the writes after it do nothing.
    void write(std::string_view bytes);

    // Makes the bytes written the file at the path (an empty file when there
    // were none); the first failure of a write, the rename's otherwise.
    // complete() and then commit().
    common::Status finish();

    // The two halves of finish, for outputs that replace their files
    // together: complete() writes everything out (the fresh file closed, or
    // a direct target written) and reports any failure; commit() then only
    // renames the fresh file over the path. A run completes every output,
    // and commits them only when all completed, so that a failure leaves
    // every old file as it was.
    common::Status complete();
    common::Status commit();

    // The first failure so far ("cannot create" once reserve or write has
    // tried to make the fresh file), for a caller that wants to stop early.
    const common::Status& status() const { return status_; }

private:
    void start();  // the fresh file, or the direct target's kind found out
    // "cannot create", "cannot write" ..., with the system's reason where it gave one.
    void keepFailure(const std::string& what, const std::string& reason = std::string());
    void abandon();  // closes and removes the fresh file

    std::string path_;
    bool started_ = false;
    bool direct_ = false;  // not a regular file: written through, partial_ its handle
    bool completed_ = false;
    bool replacesOld_ = false;  // a regular file is there, whose permissions the new one keeps
    std::string partialPath_;   // the fresh file beside the path
    int scratchSlot_ = -1;      // where scratchFiles remembers it
    osFile::Handle partial_ = osFile::invalidHandle;
    std::int64_t written_ = 0;
    std::int64_t reserved_ = 0;  // bytes placed (osFile::reserveSize)
    common::Status status_ = common::success();
};

}  // namespace files
