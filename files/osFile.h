// The operating system's files without the C++ streams: open, size, read at
// an offset, write, close. UTF-8 paths on every system (converted to UTF-16
// on Windows), binary mode always, no locale and no stream buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace files::osFile {

// A file descriptor; invalidHandle when an open failed.
using Handle = int;
inline constexpr Handle invalidHandle = -1;
// The process's standard output, in whatever mode the system opened it.
inline constexpr Handle standardOutput = 1;

enum class PathKind { missing, folder, regular, other };  // other: a FIFO, a device, a socket

PathKind pathKind(const std::string& path);

Handle openForReading(const std::string& path);

// A path opened for reading when it is a regular file, what it is found out
// with the open handle: one call fewer than asking about the path first. A
// FIFO or a device is not waited for and is closed again at once.
struct OpenedFile {
    PathKind kind = PathKind::missing;  // what is at the path
    Handle handle = invalidHandle;      // valid for a regular file that opened
    std::int64_t size = 0;              // of that file
};
OpenedFile openRegularForReading(const std::string& path);
// Creates the file or empties it.
Handle createForWriting(const std::string& path);
// What the system said of the call that failed last in this thread ("No such
// file or directory"), for a message that tells the user what to mend. Read
// it at once: later calls may change it.
std::string lastFailureReason();
// Creates a file that is not there yet; taken tells that the name was (a file,
// a link, anything), which a caller can answer with another name.
Handle createNewForWriting(const std::string& path, bool& taken);
// Whether the handle was closed without an error (a write may fail only here).
bool close(Handle handle);

// Size in bytes, or -1 when it cannot be found.
std::int64_t sizeOf(Handle handle);

// Reads up to count bytes at offset, without moving a shared file position
// where the system allows; returns how many it read (0 at the end of the
// file), or -1 on an error.
std::int64_t readAt(Handle handle, std::int64_t offset, void* dest, std::size_t count);

// Tells the system that a file just created will hold size bytes, so that
// it places them at once (the size it then has until they are written);
// where it cannot, or fails, nothing changes.
void reserveSize(Handle handle, std::int64_t size);

// Cuts or extends the file to size bytes (what reserveSize placed past
// them is let go); false on an error.
bool setSize(Handle handle, std::int64_t size);

// Writes all of the bytes at the current position; false on an error.
bool writeAll(Handle handle, const void* bytes, std::size_t count);

}  // namespace files::osFile
