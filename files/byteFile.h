// Files as bytes for every tool: whole files, and byte ranges such as those of
// signal files, always opened in binary mode.
#pragma once

#include "common/result.h"
#include "files/osFile.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace files {

enum class FileState { missing, present };

// Whether a file exists at path (a file that exists may still be unreadable;
// a folder is not a file).
FileState fileState(const std::string& path);

// Fails, naming the path, when what is there is not a regular file: a FIFO or
// a device would block a reader or never end.
common::Status checkRegularFile(const std::string& path);

// The whole file as bytes; a regular file only, of at most sizeLimit bytes.
common::Result<std::string> readWholeFile(
    const std::string& path, std::int64_t sizeLimit = std::numeric_limits<std::int64_t>::max());
// readWholeFile of what osFile::openRegularForReading(path) gave, which it
// closes: for a caller that had to open the path to learn what it is.
common::Result<std::string> readWholeFile(const std::string& path, const osFile::OpenedFile& opened,
                                          std::int64_t sizeLimit);

// Creates or replaces the file with exactly these bytes. The bytes go to a new
// file in the same folder, renamed over path only when all of them are written:
// a failure at any point (a full disk) leaves an older file as it was and no
// partial file behind. What is not a regular file and not missing (/dev/null,
// /dev/stdout, a pipe, a link) is written directly. (In wholeFileWrite.cpp, so
// that a program that only reads files links none of it.)
common::Status writeWholeFile(const std::string& path, std::string_view bytes);

// A file opened for reading byte ranges at any position. Small reads are
// served from a buffer that is refilled at the position asked for; while the
// reads move forward through the file the refills grow, so reading a file
// from start to end (even with gaps) takes few, large system reads, and a
// single small read takes one small one.
class ByteFile {
public:
    // A regular file only, as checkRegularFile says.
    static common::Result<ByteFile> open(const std::string& path);

    ByteFile(ByteFile&& other) noexcept;
    ByteFile& operator=(ByteFile&& other) noexcept;
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    ~ByteFile();

    const std::string& path() const { return path_; }
    std::int64_t size() const { return size_; }

    // Reads count bytes at offset into dest; fails when fewer are there.
    common::Status readAt(std::int64_t offset, std::uint8_t* dest, std::size_t count);

private:
    ByteFile(std::string path, osFile::Handle handle, std::int64_t size);
    common::Status readFromFile(std::int64_t offset, std::uint8_t* dest, std::size_t count);

    std::string path_;
    osFile::Handle handle_ = osFile::invalidHandle;
    std::int64_t size_ = 0;
    // Not a vector: a refill would first set every byte to zero.
    std::unique_ptr<std::uint8_t[]> buffer_;  // bufferSize_ bytes from bufferStart_ on
    std::size_t bufferCapacity_ = 0;
    std::size_t bufferSize_ = 0;
    std::int64_t bufferStart_ = 0;
    std::size_t nextRefill_ = 0;  // bytes of the next refill
};

}  // namespace files
