// stana's closing pause with a terminal on its standard input, as an operator
// meets it: stana is started on a pseudo-terminal, answers the dialogue, and
// waits for one key without Enter and without echo; whatever the key, the
// terminal's settings are the ones it found, and nothing of the key is left
// for the shell to read.
#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

const std::string prompts =
    "podaj graniczne uniesienie [mV]: podaj graniczne obnizenie [mV]: "
    "podaj graniczne nachylenie [tg]: podaj HR: ";
const std::string pausePrompt = "Nacisnij dowolny klawisz, aby kontynuowac . . . ";
const std::string settings = "0.1 0.1 1 0\n";

// How long stana may take to reach the pause or to end after the key; only a
// hanging run ever waits this long.
constexpr auto patience = std::chrono::seconds(20);
constexpr auto pollInterval = std::chrono::milliseconds(5);

void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

// The two ends of a pseudo-terminal. The test keeps its own descriptor of the
// terminal's end, so that the terminal and its settings outlast stana.
struct PseudoTerminal {
    int master = -1;
    int terminal = -1;

    PseudoTerminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        const char* name = ptsname(master);
        if (name != nullptr) terminal = open(name, O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        closeIfOpen(terminal);
        closeIfOpen(master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return master >= 0 && terminal >= 0; }

    termios settings() const {
        termios now{};
        tcgetattr(terminal, &now);
        return now;
    }

    // What the terminal showed (its echo) since the last call.
    std::string shown() const {
        std::string text;
        const int flags = fcntl(master, F_GETFL);
        fcntl(master, F_SETFL, flags | O_NONBLOCK);
        char buffer[256];
        ssize_t count = 0;
        while ((count = read(master, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        fcntl(master, F_SETFL, flags);
        return text;
    }

    void type(const std::string& keys) const {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Input that waits on the terminal to be read, typed but not yet taken,
    // whole lines or not.
    std::string pendingInput() const {
        termios peek = settings();
        peek.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        peek.c_cc[VMIN] = 0;
        peek.c_cc[VTIME] = 0;
        tcsetattr(terminal, TCSANOW, &peek);
        std::string text;
        char buffer[64];
        ssize_t count = 0;
        while ((count = read(terminal, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    }
};

bool sameSettings(const termios& a, const termios& b) {
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
        a.c_lflag != b.c_lflag)
        return false;
    for (int i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i]) return false;
    return true;
}

std::string readToEnd(int descriptor) {
    std::string text;
    char buffer[256];
    ssize_t count = 0;
    while ((count = read(descriptor, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(count));
    return text;
}

// stana in its own session with the terminal as its controlling terminal and
// standard input, and pipes for its standard output and error.
struct StanaOnTerminal {
    pid_t pid = -1;
    int out = -1;
    int err = -1;

    StanaOnTerminal(const PseudoTerminal& terminal, const std::string& folder) {
        int outPipe[2] = {-1, -1};
        int errPipe[2] = {-1, -1};
        if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
        const char* program = STANA_PATH;
        pid = fork();
        if (pid == 0) {
            // Only calls that are safe between fork and exec.
            setsid();
            ioctl(terminal.terminal, TIOCSCTTY, 0);
            dup2(terminal.terminal, STDIN_FILENO);
            dup2(outPipe[1], STDOUT_FILENO);
            dup2(errPipe[1], STDERR_FILENO);
            if (chdir(folder.c_str()) != 0) _exit(126);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(outPipe[1]);
        close(errPipe[1]);
        out = outPipe[0];
        err = errPipe[0];
    }
    ~StanaOnTerminal() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        closeIfOpen(out);
        closeIfOpen(err);
    }
    StanaOnTerminal(const StanaOnTerminal&) = delete;
    StanaOnTerminal& operator=(const StanaOnTerminal&) = delete;

    bool running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

    // The exit status, or -1 when stana did not end by itself in time.
    int waitForEnd() {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            const pid_t ended = waitpid(pid, &status, WNOHANG);
            if (ended == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(pollInterval);
        }
        return -1;
    }
};

bool readsKeysWithoutEcho(const termios& settings) {
    return (settings.c_lflag & (ICANON | ECHO)) == 0;
}

// Waits until stana has put the terminal into its key-reading mode.
bool pausing(const PseudoTerminal& terminal, const StanaOnTerminal& stana) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline && stana.running()) {
        if (readsKeysWithoutEcho(terminal.settings())) return true;
        std::this_thread::sleep_for(pollInterval);
    }
    return false;
}

struct KeyCase {
    const char* name;
    std::string key;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TerminalPause : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalPause, OneKeyWithoutEchoEndsItAndTheTerminalIsRestored) {
    const KeyCase& c = GetParam();
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.isOpen()) << "no pseudo-terminal on this system";
    const termios before = terminal.settings();
    ASSERT_FALSE(readsKeysWithoutEcho(before)) << "a new terminal reads lines, with echo";

    testsupport::TempDir work;
    testsupport::writeFile(work / "100.qrs", "");  // no beats: the dialogue, then the pause
    StanaOnTerminal stana(terminal, work.path().string());
    ASSERT_GT(stana.pid, 0);
    terminal.type(settings);
    ASSERT_TRUE(pausing(terminal, stana)) << "stana never set the terminal to read one key";
    const std::string echoOfTheDialogue = terminal.shown();
    EXPECT_TRUE(stana.running()) << "the pause must wait for the key";

    terminal.type(c.key);
    EXPECT_EQ(stana.waitForEnd(), 0);
    EXPECT_TRUE(sameSettings(terminal.settings(), before)) << "the terminal's settings changed";
    EXPECT_EQ(echoOfTheDialogue, "0.1 0.1 1 0\r\n");
    EXPECT_EQ(terminal.shown(), "") << "the key was echoed";
    EXPECT_EQ(terminal.pendingInput(), "") << "part of the key was left for the shell";
    EXPECT_EQ(readToEnd(stana.out), prompts);
    EXPECT_EQ(readToEnd(stana.err), pausePrompt + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalPause,
    ::testing::Values(KeyCase{"Letter", "x"}, KeyCase{"Enter", "\r"},
                      // Ctrl-C is read as a key, not raised as a signal.
                      KeyCase{"ControlC", "\x03"},
                      // An arrow key sends three bytes; the two after the first are dropped.
                      KeyCase{"Arrow", "\x1b[A"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
