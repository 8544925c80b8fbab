// An output written as it is made, so that a log of any length needs no more
// memory than a buffer: to the standard output, or to a file that appears
// under its name only when it is complete (a files::FileReplacement, which
// writes it into a fresh file beside it, made exclusively, and renames that
// over it at the end). What is not a regular file and not missing
// (/dev/null, a pipe, a link) is written directly, as it goes.
#pragma once

#include "common/result.h"
#include "files/fileReplacement.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace stlog {

class StreamedOutput {
public:
    // No path: the standard output.
    static common::Result<std::unique_ptr<StreamedOutput>> open(
        const std::optional<std::string>& path);
    // Removes an unfinished file.
    ~StreamedOutput();
    StreamedOutput(const StreamedOutput&) = delete;
    StreamedOutput& operator=(const StreamedOutput&) = delete;

    // Appends text; fails when writing failed (and from then on).
    common::Status write(std::string_view text);
    // Writes what is left and puts the file in place. complete() and then
    // commit().
    common::Status finish();
    // The halves of finish, for a run whose outputs replace their files
    // together (see files::FileReplacement): complete() writes out what is
    // left, commit() puts a replaced file in place (nothing else waits for it).
    common::Status complete();
    common::Status commit();

private:
    StreamedOutput() = default;
    common::Status flush();

    std::optional<std::string> path_;                      // none: the standard output
    std::unique_ptr<files::FileReplacement> replacement_;  // a regular file, or none there
    std::ofstream direct_;                                 // anything else at path_
    std::string buffer_;
    // The first failure, kept: once one write is lost the rest must not land
    // as if the output were whole.
    common::Status written_;
};

}  // namespace stlog
