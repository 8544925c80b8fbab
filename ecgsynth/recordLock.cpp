// An exclusive open on Windows, flock elsewhere.
#include "ecgsynth/recordLock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ecgsynth {

namespace fs = std::filesystem;

fs::path recordLockPath(const fs::path& folder, const std::string& recordName) {
    return folder / fs::u8path("." + recordName + ".lock");
}

#ifdef _WIN32

RecordLock::RecordLock(const fs::path& folder, const std::string& recordName)
    : path_(recordLockPath(folder, recordName)) {
    // No sharing: a second open fails while this handle is open, and the file
    // goes with the handle's close, however the process ends.
    const HANDLE handle =
        CreateFileW(path_.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        handle_ = handle;
        outcome_ = LockOutcome::acquired;
        return;
    }
    outcome_ = GetLastError() == ERROR_SHARING_VIOLATION ? LockOutcome::heldElsewhere
                                                         : LockOutcome::unavailable;
}

RecordLock::~RecordLock() {
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

#else

namespace {

// The lock file the descriptor holds is still the one at the path: a run
// that let go removes the file, and a lock on a removed file excludes no one.
bool stillAtPath(int descriptor, const fs::path& path) {
    struct stat held {};
    struct stat named {};
    return fstat(descriptor, &held) == 0 && stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Keeps the lock's descriptor off 0, 1 and 2 when one of them was closed, so
// that nothing written to the standard streams lands in the lock file.
int aboveStandardStreams(int descriptor) {
    constexpr int lowestFreeDescriptor = 3;
    if (descriptor < 0 || descriptor >= lowestFreeDescriptor) return descriptor;
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, lowestFreeDescriptor);
    close(descriptor);
    return moved;
}

}  // namespace

RecordLock::RecordLock(const fs::path& folder, const std::string& recordName)
    : path_(recordLockPath(folder, recordName)) {
    // A few tries, each lost only to a run that removed the file in between.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int descriptor =
            aboveStandardStreams(open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        if (descriptor < 0) return;  // unavailable
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            close(descriptor);
            outcome_ = held ? LockOutcome::heldElsewhere : LockOutcome::unavailable;
            return;
        }
        if (stillAtPath(descriptor, path_)) {
            descriptor_ = descriptor;
            outcome_ = LockOutcome::acquired;
            return;
        }
        close(descriptor);
    }
}

RecordLock::~RecordLock() {
    if (descriptor_ < 0) return;
    // Removed while still held, so that a run waiting on this file finds it
    // gone and makes a new one rather than holding a lock on nothing.
    unlink(path_.c_str());
    close(descriptor_);
}

#endif

}  // namespace ecgsynth
