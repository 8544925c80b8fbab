// A signal handler may only do async-signal-safe work, so the paths it
// removes sit in a fixed table of plain bytes that it reads without locks or
// allocation. That table is the one piece of global state in the project: a
// handler has no other way to reach what it must clean up.
#include "files/scratchFiles.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace files::scratchFiles {

namespace {

// A run writes a few files at a time; ecgsynth, the most, one a file of a record.
constexpr std::size_t slotCount = 32;
constexpr std::size_t longestPath = 4096;

struct Slot {
    std::atomic<bool> used{false};
    char path[longestPath] = {};
};

Slot slots[slotCount];  // see the comment at the top: the handler's table
std::atomic<bool> handlersInstalled{false};

unsigned long long ownProcess() {
#ifdef _WIN32
    return 0;
#else
    return static_cast<unsigned long long>(getpid());
#endif
}

#ifndef _WIN32
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeScratchAndEnd(int signalNumber) {
    for (Slot& slot : slots)
        if (slot.used.load()) unlink(slot.path);
    // The default action, so that the process ends as by the signal and its
    // parent sees which one.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void installHandlers() {
    if (handlersInstalled.exchange(true)) return;
    for (int signalNumber : endingSignals) {
        struct sigaction previous {};
        if (sigaction(signalNumber, nullptr, &previous) != 0) continue;
        // A signal the caller ignores (nohup) stays ignored.
        if (previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = removeScratchAndEnd;
        sigemptyset(&action.sa_mask);
        for (int other : endingSignals) sigaddset(&action.sa_mask, other);
        sigaction(signalNumber, &action, nullptr);
    }
}

bool processRuns(unsigned long long process) {
    const auto id = static_cast<pid_t>(process);
    if (id <= 0 || static_cast<unsigned long long>(id) != process) return true;
    return kill(id, 0) == 0 || errno != ESRCH;
}

// The process id of FILE.tmpPID-N, when name is of that shape beside file.
bool processOf(const std::string& name, const std::string& prefix, unsigned long long& process) {
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t at = prefix.size();
    const std::size_t digits = at;
    process = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9' && at - digits < 19)
        process = process * 10 + static_cast<unsigned long long>(name[at++] - '0');
    if (at == digits || at >= name.size() || name[at] != '-') return false;
    const std::size_t number = ++at;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    return at > number && at == name.size();
}

#endif

}  // namespace

std::string scratchName(const std::string& file, unsigned long long number) {
    return file + ".tmp" + std::to_string(ownProcess()) + "-" + std::to_string(number);
}

int remember(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return -1;
#else
    if (path.size() >= longestPath) return -1;
    installHandlers();
    for (std::size_t s = 0; s < slotCount; ++s) {
        Slot& slot = slots[s];
        if (slot.used.load()) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used.store(true);  // only now may the handler read it
        return static_cast<int>(s);
    }
    return -1;
#endif
}

void forget(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slotCount) return;
    slots[static_cast<std::size_t>(slot)].used.store(false);
}

void removeStale(const std::string& file) {
#ifdef _WIN32
    (void)file;
#else
    namespace fs = std::filesystem;
    const fs::path target = fs::u8path(file);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = target.filename().u8string() + ".tmp";
    std::error_code error;
    // Stepped with error codes: a folder that changes or cannot be read ends the search quietly.
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        unsigned long long process = 0;
        const std::string name = entry->path().filename().u8string();
        if (!processOf(name, prefix, process) || process == ownProcess() || processRuns(process))
            continue;
        std::error_code ignored;
        if (fs::symlink_status(entry->path(), ignored).type() == fs::file_type::regular)
            fs::remove(entry->path(), ignored);
    }
#endif
}

}  // namespace files::scratchFiles
