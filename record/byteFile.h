// The record library's only access to files: whole files and byte ranges of
// signal files, always opened in binary mode.
#pragma once

#include "record/osFile.h"
#include "record/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace record {

enum class FileState { missing, present };

// Whether a file exists at path (a file that exists may still be unreadable;
// a folder is not a file).
FileState fileState(const std::string& path);

// The whole file as bytes.
Result<std::string> readWholeFile(const std::string& path);

// Creates or replaces the file with exactly these bytes.
Result<bool> writeWholeFile(const std::string& path, std::string_view bytes);

// A file opened for reading byte ranges at any position. Small reads are
// served from a buffer that is refilled at the position asked for; reads
// that go on where the buffer ended make it grow, so reading a file from
// start to end takes few, large system reads, and a single small read takes
// one small one.
class ByteFile {
public:
    static Result<ByteFile> open(const std::string& path);

    ByteFile(ByteFile&& other) noexcept;
    ByteFile& operator=(ByteFile&& other) noexcept;
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    ~ByteFile();

    const std::string& path() const { return path_; }
    std::int64_t size() const { return size_; }

    // Reads count bytes at offset into dest; fails when fewer are there.
    Result<bool> readAt(std::int64_t offset, std::uint8_t* dest, std::size_t count);

private:
    ByteFile(std::string path, osFile::Handle handle, std::int64_t size);
    Result<bool> readFromFile(std::int64_t offset, std::uint8_t* dest, std::size_t count);

    std::string path_;
    osFile::Handle handle_ = osFile::invalidHandle;
    std::int64_t size_ = 0;
    std::vector<std::uint8_t> buffer_;  // bytes bufferStart_ onwards
    std::int64_t bufferStart_ = 0;
    std::size_t nextRefill_ = 0;  // bytes of the next refill
};

}  // namespace record
