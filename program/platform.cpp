// The only file with code for one platform only.
#include "program/platform.h"

#include <cstdlib>
#include <iostream>

#ifndef _WIN32
#include <cerrno>
#include <termios.h>
#include <unistd.h>
#endif

namespace stana::platform {

void runCommandLine(const std::string& commandLine) {
    // A sampler that failed shows up later as an answer file without a sample value.
    const int ignoredStatus = std::system(commandLine.c_str());
    static_cast<void>(ignoredStatus);
}

#ifdef _WIN32

void closingPause() {
    const int ignoredStatus = std::system("PAUSE");
    static_cast<void>(ignoredStatus);
}

#else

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
