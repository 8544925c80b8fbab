// One run at a time on a record: two runs writing the same record into one
// folder would share its scratch and aside folders, and the folder could end
// up with one run's header beside the other's signal. The lock is a file
// .NAME.lock beside the record, held while the run writes and places its
// files and removed when it lets go; a run killed outright leaves the file,
// which the next run takes over (the lock itself goes with the process).
#pragma once

#include <filesystem>
#include <string>

namespace ecgsynth {

enum class LockOutcome {
    acquired,
    heldElsewhere,  // another process writes this record now
    unavailable,    // no lock can be had here (the folder is read-only, or has no locks)
};

class RecordLock {
public:
    // Tries once and does not wait: a run that finds the record busy says so.
    RecordLock(const std::filesystem::path& folder, const std::string& recordName);
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    LockOutcome outcome() const { return outcome_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    LockOutcome outcome_ = LockOutcome::unavailable;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
};

std::filesystem::path recordLockPath(const std::filesystem::path& folder,
                                     const std::string& recordName);

}  // namespace ecgsynth
