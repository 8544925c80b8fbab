// The record library's only access to files: whole files and byte ranges of
// signal files, always opened in binary mode.
#pragma once

#include "record/result.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

namespace record {

enum class FileState { missing, present };

// Whether anything exists at path (a file that exists may still be unreadable).
FileState fileState(const std::string& path);

// Fails, naming the path, when what is there is not a regular file: a FIFO or
// a device would block a reader or never end.
Result<bool> checkRegularFile(const std::string& path);

// The whole file as bytes; a regular file only, of at most sizeLimit bytes.
Result<std::string> readWholeFile(const std::string& path,
                                  std::int64_t sizeLimit = std::numeric_limits<std::int64_t>::max());

// Creates or replaces the file with exactly these bytes. The bytes go to a new
// file in the same folder, renamed over path only when all of them are written:
// a failure at any point (a full disk) leaves an older file as it was and no
// partial file behind. What is not a regular file and not missing (/dev/null,
// /dev/stdout, a pipe, a link) is written directly.
Result<bool> writeWholeFile(const std::string& path, std::string_view bytes);

// A file opened for reading byte ranges at any position.
class ByteFile {
public:
    // A regular file only, as checkRegularFile says.
    static Result<ByteFile> open(const std::string& path);

    const std::string& path() const { return path_; }
    std::int64_t size() const { return size_; }

    // Reads count bytes at offset into dest; fails when fewer are there.
    Result<bool> readAt(std::int64_t offset, std::uint8_t* dest, std::size_t count);

private:
    ByteFile(std::string path, std::ifstream stream, std::int64_t size);

    std::string path_;
    std::ifstream stream_;
    std::int64_t size_ = 0;
};

}  // namespace record
