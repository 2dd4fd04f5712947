// tunewright-cli's progress line: drawn and cleared when standard error is a terminal, never
// when it is a file. Each run here writes its playlist to a FIFO that the test does not read
// until a while after it is full: the program waits in a write, so the run lasts longer than the
// line's delay however fast or busy the machine is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PlaylistRun.h"
#include "ProgramRun.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;
using namespace std::chrono_literals;

// A descriptor closed when it goes.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// A pseudo-terminal of 80 columns in raw mode, so that what the program writes arrives as it
// is. The program gets its terminal side; the test reads the other, without blocking.
class PseudoTerminal {
  public:
    PseudoTerminal() {
        int master = -1, terminal = -1;
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 80;
        if (::openpty(&master, &terminal, nullptr, nullptr, &size) != 0)
            throw std::runtime_error("openpty failed");
        master_ = master;
        terminal_ = terminal;
        termios raw{};
        ::tcgetattr(terminal, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(terminal, TCSANOW, &raw);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~PseudoTerminal() {
        ::close(master_);
        ::close(terminal_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int program() const { return terminal_; }
    int test() const { return master_; }

  private:
    int master_ = -1;
    int terminal_ = -1;
};

class NoProgress : public RunProgress {
  public:
    void fileVisited(int) override {}
};

// Everything there is to read now from a descriptor that does not block.
std::string readAvailable(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

std::string readToEnd(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// Waits until the FIFO read through `fd` is full (at most 30 s): it holds more than its capacity
// less one page, as a write that does not fit waits for a whole free page.
void waitUntilFull(int fd) {
    const int capacity = ::fcntl(fd, F_GETPIPE_SZ) - 4096;
    for (int waited = 0; waited < 30000; waited += 5) {
        int held = 0;
        if (::ioctl(fd, FIONREAD, &held) == 0 && held >= capacity) return;
        std::this_thread::sleep_for(5ms);
    }
    ADD_FAILURE() << "the FIFO did not fill up";
}

class CliProgress : public ::testing::Test {
  protected:
    CliProgress() {
        for (int i = 0; i < 200; ++i) tree.file("music/song-" + std::to_string(i) + ".mp3");
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }

    struct StalledRun {
        ProgramOutcome outcome;
        std::string playlist;
        std::chrono::steady_clock::duration wall;
    };

    // Runs tunewright-cli with standard error on `errorFd`, writing a playlist of about 500 KB
    // (the folder given 40 times) to the FIFO, which is read only 400 ms after it is full.
    StalledRun runStalled(int errorFd, const std::vector<std::string>& options = {}) {
        const Fd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
        std::vector<std::string> command = {TUNEWRIGHT_CLI, "-o", fifo};
        command.insert(command.end(), options.begin(), options.end());
        for (int i = 0; i < 40; ++i) command.push_back(tree.path("music"));
        const auto start = std::chrono::steady_clock::now();
        RunningProgram program(command, {.error = errorFd});
        // Once the FIFO is full the program waits in its next write, which ends only when the
        // reading starts: after the line's delay, whenever the program got to run.
        waitUntilFull(reader.get());
        std::this_thread::sleep_for(400ms);
        ::fcntl(reader.get(), F_SETFL, 0);
        StalledRun run;
        run.playlist = readToEnd(reader.get());
        run.outcome = program.wait();
        run.wall = std::chrono::steady_clock::now() - start;
        return run;
    }

    TempDir tree;
    const std::string fifo = tree.path("playlist.fifo");
};

// What -v says after the stalled run.
std::string verboseStatus(const std::string& playlist) {
    return "tunewright-cli: Wrote 8000 files to " + playlist +
           "\ntunewright-cli: passed over 0 files with other audio names (.MP3, .m4a, .flac, "
           ".ogg, .opus, .wav)\n";
}

TEST_F(CliProgress, OnATerminalTheLineIsDrawnAndClearedBeforeTheStatus) {
    const PseudoTerminal terminal;
    const StalledRun run = runStalled(terminal.program(), {"-v"});
    ASSERT_EQ(run.outcome.exitCode, 0);
    EXPECT_EQ(std::count(run.playlist.begin(), run.playlist.end(), '\n'), 40 * 200);
    const std::string shown = readAvailable(terminal.test());

    // "\r<line>\r<line>...\r<spaces>\rtunewright-cli: Wrote 8000 files to ...\n..."
    const std::string status = verboseStatus(fifo);
    ASSERT_GE(shown.size(), status.size());
    EXPECT_EQ(shown.substr(shown.size() - status.size()), status);
    const std::string progress = shown.substr(0, shown.size() - status.size());
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < progress.size();) {
        ASSERT_EQ(progress[at], '\r') << shown;
        const std::size_t next = progress.find('\r', at + 1);
        pieces.push_back(progress.substr(at + 1, next - at - 1));
        at = next;
    }
    ASSERT_GE(pieces.size(), 3u) << shown;  // at least one line, the blanks, the status's '\r'
    EXPECT_EQ(pieces.back(), "");
    const std::string blanks = pieces[pieces.size() - 2];
    EXPECT_EQ(blanks, std::string(blanks.size(), ' '));
    const std::vector<std::string> lines(pieces.begin(), pieces.end() - 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(blanks.size(), lines.back().size());
    for (const std::string& line : lines) {
        EXPECT_LT(line.size(), 80u);
        EXPECT_NE(line.find(" files seen, "), std::string::npos) << line;
        EXPECT_NE(line.find(" matched the name, "), std::string::npos) << line;
    }
    // At most ten redraws a second, the first after a quarter of a second.
    EXPECT_LE(lines.size(), std::chrono::duration<double>(run.wall).count() * 10);
}

TEST_F(CliProgress, ToAFileOnlyTheStatusIsWritten) {
    const std::string errors = tree.path("errors.txt");
    const Fd file(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    const StalledRun run = runStalled(file.get(), {"-v"});
    EXPECT_EQ(run.outcome.exitCode, 0);
    EXPECT_EQ(readFile(errors), verboseStatus(fifo));
}

TEST_F(CliProgress, NoLineIsDrawnOverAPlaylistOnTheSameTerminal) {
    const PseudoTerminal terminal;
    std::vector<std::string> command = {TUNEWRIGHT_CLI, "-v", "-o", "-"};
    std::vector<std::string> roots(40, tree.path("music"));
    command.insert(command.end(), roots.begin(), roots.end());
    NoProgress noProgress;
    runPlaylist({roots, tree.path("core.m3u"), {}}, noProgress);
    const std::string expected = readFile(tree.path("core.m3u")) + verboseStatus("standard output");

    RunningProgram program(command, {.output = terminal.program(), .error = terminal.program()});
    // Unread, the terminal fills up and the program waits, past the line's delay.
    std::this_thread::sleep_for(400ms);
    std::string shown;
    for (int waited = 0; shown.size() < expected.size() && waited < 30000; waited += 5) {
        shown += readAvailable(terminal.test());
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(program.wait().exitCode, 0);
    EXPECT_EQ(shown, expected);
}

TEST_F(CliProgress, QuietDrawsNothingOnATerminal) {
    const PseudoTerminal terminal;
    const StalledRun run = runStalled(terminal.program(), {"--quiet"});
    EXPECT_EQ(run.outcome.exitCode, 0);
    EXPECT_EQ(readAvailable(terminal.test()), "");
}

}  // namespace
}  // namespace tunewright
