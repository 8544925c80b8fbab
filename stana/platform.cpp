// The only file with code for one platform only.
#include "stana/platform.h"

#include <cstdlib>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace stana::platform {

#ifdef _WIN32

namespace {

constexpr int commandNotFoundStatus = 9009;  // cmd.exe: "is not recognized as ... command"
constexpr unsigned long controlCExitStatus = 0xC000013AUL;  // STATUS_CONTROL_C_EXIT

}  // namespace

CommandResult runCommandLine(const std::string& commandLine) {
    const int status = std::system(commandLine.c_str());
    if (status == commandNotFoundStatus) return {CommandEnd::notFound, status};
    if (static_cast<unsigned long>(static_cast<unsigned int>(status)) == controlCExitStatus)
        return {CommandEnd::interrupted, status};
    return {CommandEnd::exited, status};
}

bool removeFileIfPresent(const char* name) {
    if (DeleteFileA(name)) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

LockOutcome lockFolder(const char* lockFileName) {
    // No sharing: a second open fails until this process ends and Windows closes the handle.
    // The handle is not inherited, so a sampler still running cannot keep the folder locked.
    const HANDLE handle = CreateFileA(lockFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return LockOutcome::acquired;  // held to the end
    return GetLastError() == ERROR_SHARING_VIOLATION ? LockOutcome::heldElsewhere
                                                     : LockOutcome::unavailable;
}

void closingPause() {
    const int ignoredStatus = std::system("PAUSE");
    static_cast<void>(ignoredStatus);
}

#else

namespace {

constexpr int commandNotFoundStatus = 127;  // the shell's status for a program it cannot find
constexpr int shellSignalStatusBase = 128;  // a shell reports a child ended by signal N as 128 + N
constexpr int lowestFreeDescriptor = 3;     // above standard input, output and error

bool isInterruptSignal(int signalNumber) {
    return signalNumber == SIGINT || signalNumber == SIGQUIT;
}

// Keeps the lock's descriptor off 0, 1 and 2 when one of them was closed, so that
// nothing written to the standard streams lands in the lock file.
int aboveStandardStreams(int descriptor) {
    if (descriptor < 0 || descriptor >= lowestFreeDescriptor) return descriptor;
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, lowestFreeDescriptor);
    close(descriptor);
    return moved;
}

}  // namespace

CommandResult runCommandLine(const std::string& commandLine) {
    // std::system ignores SIGINT and SIGQUIT in this process while the command
    // runs, so Ctrl-C reaches only the sampler: its end is read from the status.
    const int status = std::system(commandLine.c_str());
    if (status == -1) return {CommandEnd::exited, status};
    if (WIFSIGNALED(status) && isInterruptSignal(WTERMSIG(status)))
        return {CommandEnd::interrupted, status};
    if (!WIFEXITED(status)) return {CommandEnd::exited, status};
    const int exitStatus = WEXITSTATUS(status);
    if (exitStatus == commandNotFoundStatus) return {CommandEnd::notFound, exitStatus};
    if (exitStatus > shellSignalStatusBase && isInterruptSignal(exitStatus - shellSignalStatusBase))
        return {CommandEnd::interrupted, exitStatus};
    return {CommandEnd::exited, exitStatus};
}

bool removeFileIfPresent(const char* name) {
    // unlink, not remove: an empty folder of that name must stay and fail the probe.
    return unlink(name) == 0 || errno == ENOENT;
}

LockOutcome lockFolder(const char* lockFileName) {
    int descriptor = open(lockFileName, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS))
        descriptor = open(lockFileName, O_RDONLY | O_CLOEXEC);  // flock needs no write access
    descriptor = aboveStandardStreams(descriptor);
    if (descriptor < 0) return LockOutcome::unavailable;
    // The descriptor stays open to the end of the process: the lock goes with it.
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return LockOutcome::acquired;
    const bool held = errno == EWOULDBLOCK;
    close(descriptor);
    return held ? LockOutcome::heldElsewhere : LockOutcome::unavailable;
}

namespace {

constexpr const char* pausePrompt = "Nacisnij dowolny klawisz, aby kontynuowac . . . ";

// One key, without waiting for Enter and without echo. Signal keys are read as
// keys too, so that Ctrl-C ends the pause the normal way and the terminal's
// settings are always put back. Returns false when the terminal can't be set.
bool readKeyFromTerminal() {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;
    char key = 0;
    ssize_t count = 0;
    do {
        count = read(STDIN_FILENO, &key, 1);
    } while (count < 0 && errno == EINTR);
    // Flushing drops the rest of a key that sends several bytes (arrows, F-keys),
    // which would otherwise reach the shell as typed text.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return true;
}

}  // namespace

void closingPause() {
    std::cerr << pausePrompt << std::flush;
    // The dialogue read the standard input through std::cin, whose buffer may
    // hold the rest of the operator's line; for other input that buffer is
    // where the next character is. At the end of input get() returns at once.
    if (std::cin.eof() || !isatty(STDIN_FILENO) || !readKeyFromTerminal()) std::cin.get();
    std::cerr << '\n';
}

#endif

}  // namespace stana::platform
