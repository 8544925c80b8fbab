// POSIX calls on Linux and macOS, the C runtime's wide-path calls on Windows.
#include "files/osFile.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files::osFile {
namespace {

// Bytes handed to one system call: within what every system's read and
// write take at once.
constexpr std::size_t largestTransfer = std::size_t{1} << 30;

#ifdef _WIN32
std::wstring widePath(const std::string& path) {
    if (path.empty()) return std::wstring();
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (size <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return wide;
}
#endif

}  // namespace

// Both the POSIX calls and the C runtime's on Windows say why in errno.
std::string lastFailureReason() { return std::generic_category().message(errno); }

#ifdef _WIN32

PathKind pathKind(const std::string& path) {
    struct _stat64 status;
    if (_wstat64(widePath(path).c_str(), &status) != 0) return PathKind::missing;
    if ((status.st_mode & _S_IFDIR) != 0) return PathKind::folder;
    return (status.st_mode & _S_IFREG) != 0 ? PathKind::regular : PathKind::other;
}

Handle openForReading(const std::string& path) {
    return _wopen(widePath(path).c_str(), _O_RDONLY | _O_BINARY);
}

Handle createForWriting(const std::string& path) {
    return _wopen(widePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                  _S_IREAD | _S_IWRITE);
}

Handle createNewForWriting(const std::string& path, bool& taken) {
    const Handle handle = _wopen(widePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                 _S_IREAD | _S_IWRITE);
    taken = handle == invalidHandle && errno == EEXIST;
    return handle;
}

OpenedFile openRegularForReading(const std::string& path) {
    // Windows has no FIFOs to block an open, and a folder does not open.
    OpenedFile opened;
    opened.kind = pathKind(path);
    if (opened.kind != PathKind::regular) return opened;
    const Handle handle = openForReading(path);
    struct _stat64 status;
    if (handle == invalidHandle) return opened;
    if (_fstat64(handle, &status) != 0) {
        _close(handle);
        return opened;
    }
    opened.handle = handle;
    opened.size = static_cast<std::int64_t>(status.st_size);
    return opened;
}

bool close(Handle handle) { return _close(handle) == 0; }

std::int64_t sizeOf(Handle handle) {
    struct _stat64 status;
    if (_fstat64(handle, &status) != 0) return -1;
    return static_cast<std::int64_t>(status.st_size);
}

std::int64_t readAt(Handle handle, std::int64_t offset, void* dest, std::size_t count) {
    if (_lseeki64(handle, offset, SEEK_SET) < 0) return -1;
    const unsigned int want =
        static_cast<unsigned int>(count < largestTransfer ? count : largestTransfer);
    const int got = _read(handle, dest, want);
    return got < 0 ? -1 : got;
}

bool writeAll(Handle handle, const void* bytes, std::size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const unsigned int want =
            static_cast<unsigned int>(count < largestTransfer ? count : largestTransfer);
        const int done = _write(handle, next, want);
        if (done <= 0) return false;
        next += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

void reserveSize(Handle, std::int64_t) {}

bool setSize(Handle handle, std::int64_t size) { return _chsize_s(handle, size) == 0; }

#else

PathKind pathKind(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return PathKind::missing;
    if (S_ISDIR(status.st_mode)) return PathKind::folder;
    return S_ISREG(status.st_mode) ? PathKind::regular : PathKind::other;
}

Handle openForReading(const std::string& path) {
    Handle handle;
    do handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (handle < 0 && errno == EINTR);
    return handle;
}

Handle createForWriting(const std::string& path) {
    Handle handle;
    do handle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (handle < 0 && errno == EINTR);
    return handle;
}

Handle createNewForWriting(const std::string& path, bool& taken) {
    Handle handle;
    // O_EXCL: a name that is taken, even by a dangling link, is refused
    // instead of followed or emptied.
    do handle = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (handle < 0 && errno == EINTR);
    taken = handle < 0 && errno == EEXIST;
    return handle;
}

OpenedFile openRegularForReading(const std::string& path) {
    OpenedFile opened;
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer. On a
    // regular file the flag changes nothing.
    Handle handle;
    do handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (handle < 0 && errno == EINTR);
    // What could not be opened is still what it is (a folder one cannot
    // enter, a file one may not read).
    if (handle < 0) {
        opened.kind = pathKind(path);
        return opened;
    }
    struct stat status;
    if (fstat(handle, &status) != 0) {
        ::close(handle);
        opened.kind = pathKind(path);
        return opened;
    }
    opened.kind = S_ISDIR(status.st_mode)   ? PathKind::folder
                  : S_ISREG(status.st_mode) ? PathKind::regular
                                            : PathKind::other;
    if (opened.kind != PathKind::regular) {
        ::close(handle);
        return opened;
    }
    opened.handle = handle;
    opened.size = static_cast<std::int64_t>(status.st_size);
    return opened;
}

// An interrupted close has closed the descriptor already on Linux: it is
// not retried.
bool close(Handle handle) { return ::close(handle) == 0 || errno == EINTR; }

std::int64_t sizeOf(Handle handle) {
    struct stat status;
    if (fstat(handle, &status) != 0) return -1;
    return static_cast<std::int64_t>(status.st_size);
}

std::int64_t readAt(Handle handle, std::int64_t offset, void* dest, std::size_t count) {
    const std::size_t want = count < largestTransfer ? count : largestTransfer;
    ssize_t got;
    do got = pread(handle, dest, want, static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    return got;
}

bool writeAll(Handle handle, const void* bytes, std::size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const std::size_t want = count < largestTransfer ? count : largestTransfer;
        const ssize_t done = write(handle, next, want);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        next += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

// Linux's file systems otherwise place a file's bytes only as they leave for
// the disk, and ext4 does that at once, waiting, when the file is renamed
// over another.
void reserveSize(Handle handle, std::int64_t size) {
#ifdef __linux__
    if (size > 0) static_cast<void>(fallocate(handle, 0, 0, static_cast<off_t>(size)));
#else
    static_cast<void>(handle);
    static_cast<void>(size);
#endif
}

bool setSize(Handle handle, std::int64_t size) {
    int result;
    do result = ftruncate(handle, static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

#endif

}  // namespace files::osFile
