/*
 * Forks a child that does the work and sends its result, or the text of its exception, back
 * through a pipe. The parent reads until the pipe ends, then collects the exit status and throws
 * unless the child exited with 0. The two functions that restrict calls and descriptors act on the
 * calling process and are not undone, so they belong inside the work given to the child.
 */
#include "ChildProcess.h"

#include <seccomp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tunewright::test {
namespace {

void writeAll(int fd, const std::string& text) {
    // A write may take just part of the text, so each round goes on from the first byte not yet
    // written.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void runChild(int out, const std::function<std::string()>& work) {
    int status = 0;
    try {
        writeAll(out, work());
    } catch (const std::exception& e) {
        writeAll(out, std::string("child failed: ") + e.what());
        status = 1;
    }
    ::_exit(status);  // no destructors or atexit handlers of the parent's objects
}

}  // namespace

std::string runInChild(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], work);
    }
    ::close(fds[1]);
    // The whole result is read before waiting for the child: one with more text than the pipe
    // holds would block in its write, while the parent waited for it to exit.
    std::string result;
    char buffer[65536];
    // A read gives 0 once no write end is open, which is why the parent closed its own first. An
    // interrupted read is tried again.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            result.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("child process failed: " + result);
    return result;
}

void refuseCalls(std::initializer_list<RefusedCall> refused) {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter) throw std::runtime_error("seccomp_init failed");
    for (const RefusedCall& call : refused) {
        const int number = seccomp_syscall_resolve_name(call.name);
        if (number == __NR_SCMP_ERROR ||
            seccomp_rule_add(filter, SCMP_ACT_ERRNO(call.error), number, 0) != 0) {
            seccomp_release(filter);
            throw std::runtime_error(std::string("cannot refuse ") + call.name);
        }
    }
    // Once loaded, the filter is in the kernel, so the context is released whether or not loading
    // worked.
    const int loaded = seccomp_load(filter);
    seccomp_release(filter);
    if (loaded != 0) throw std::runtime_error("seccomp_load failed");
}

void limitDescriptors(unsigned limit) {
    // The soft and the hard limit are set alike, so an unprivileged child cannot raise its limit
    // again.
    const rlimit descriptors{limit, limit};
    if (::setrlimit(RLIMIT_NOFILE, &descriptors) != 0) throw std::runtime_error("setrlimit failed");
}

}  // namespace tunewright::test
