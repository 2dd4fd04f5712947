/*
 * Runs a child process through posix_spawn and gathers its output over pipes. The constructor
 * makes a pipe for each stream without a descriptor of its own and keeps the read end; wait()
 * polls the read ends until both reach end of file or the deadline passes, then reaps the child. A
 * pid_ or descriptor of -1 means there is nothing left to kill or close, so the destructor works
 * both after wait() and without it.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "ProcessEnd.h"

extern char** environ;

namespace tunewright::test {
namespace {

[[noreturn]] void throwSystemError(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// A pipe whose ends are closed in a program started from here, except where dup2 puts them.
void makePipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0) throwSystemError("pipe", errno);
}

// Reads what is there; false once the writer has closed its end.
bool readSome(int fd, std::string& into) {
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // An interrupted read says nothing about the writer, so it counts as still open and the caller
    // polls again.
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// Setting -1 makes a second call do nothing and tells wait() that this stream is finished.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& arguments, ProgramStreams streams) {
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    if (streams.output < 0) makePipe(out);
    if (streams.error < 0) makePipe(err);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, streams.output < 0 ? out[1] : streams.output,
                                     STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, streams.error < 0 ? err[1] : streams.error,
                                     STDERR_FILENO);
    // The pointers borrow the strings in `arguments`, which outlive the spawn call; the closing
    // null marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // posix_spawn returns its error number instead of setting errno, and takes argv[0] as a path
    // without searching PATH.
    const int error = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copies of the write ends: while one stays open, the read end gets
    // no end of file and wait() would sit there until the timeout.
    if (out[1] >= 0) ::close(out[1]);
    if (err[1] >= 0) ::close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    // A constructor that throws gets no destructor call, so the read ends are closed here by hand.
    if (error != 0) {
        pid_ = -1;
        closeFd(outFd_);
        closeFd(errFd_);
        throwSystemError("cannot start " + arguments.front(), error);
    }
}

RunningProgram::~RunningProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    closeFd(outFd_);
    closeFd(errFd_);
}

ProgramOutcome RunningProgram::wait(std::chrono::milliseconds timeout) {
    ProgramOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (outFd_ >= 0 || errFd_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // poll skips entries with a negative descriptor and reports no events for them, so a
        // stream already closed needs no special case.
        pollfd fds[] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
        // A negative timeout would make poll wait forever, so a deadline already passed is turned
        // into 0, the same result as a poll that timed out.
        const int ready = left.count() > 0 ? ::poll(fds, 2, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            outcome.timedOut = true;
            ::kill(pid_, SIGKILL);
            break;
        }
        // Any event leads to a read, not just POLLIN: a hang-up alone must still reach the read
        // that returns 0 and closes the stream.
        if (fds[0].revents && !readSome(outFd_, outcome.out)) closeFd(outFd_);
        if (fds[1].revents && !readSome(errFd_, outcome.err)) closeFd(errFd_);
    }
    closeFd(outFd_);
    closeFd(errFd_);
    const ProcessEnd end = waitForEnd(pid_);
    // Once reaped, the id may be given to another process, so the destructor must not signal it.
    pid_ = -1;
    outcome.exitCode = end.exitCode;
    outcome.signal = end.signal;
    return outcome;
}

ProgramOutcome runProgram(const std::vector<std::string>& arguments) {
    return RunningProgram(arguments).wait();
}

}  // namespace tunewright::test
