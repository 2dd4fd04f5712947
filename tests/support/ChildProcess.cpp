/*
 * Runs a function in a forked child and brings its text back through a pipe, along with the way
 * the child ended. The constructor forks and leaves the parent holding the read end; wait drains
 * that end until it closes or a deadline passes, and only then collects the exit status. inChild
 * and runInChild wrap the two steps, the second turning a failed child into an exception. The
 * remaining functions change what the kernel allows the calling process or thread, and are meant
 * to be called from inside the child's function, except PermissionOverridesDropped, which restores
 * what it took.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "ProcessEnd.h"

namespace tunewright::test {
namespace {

// Call it straight after the failed call, as errno may be changed by whatever runs in between.
[[noreturn]] void throwSystemError(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal that arrives before anything is written is no failure, so the same bytes are
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Reads until the writer closes its end or the deadline passes; false on the deadline.
bool readUntilClosed(int fd, std::string& out, std::chrono::steady_clock::time_point deadline) {
    char buffer[4096];
    for (;;) {
        // Computed afresh on each round, so interruptions and partial reads cannot stretch the
        // deadline. The cast drops fractions: with 0.4 ms left the count is 0 and the wait is
        // over.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero means that no write end is open any more. A read error also ends the loop as if the
        // writer had closed, keeping what has arrived so far.
        if (n <= 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

void writeProcFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    // The short text sits in the stream's buffer until this flush, so the kernel gets it in one
    // write, as it demands for the id maps, and a refusal shows up here.
    if (!out.flush()) throwSystemError("cannot write " + path);
}

}  // namespace

ChildProcess::ChildProcess(const std::function<std::string()>& body) {
    int fds[2];
    // Close-on-exec keeps a program started by either process from inheriting the write end and
    // holding the pipe open after the child has ended.
    if (::pipe2(fds, O_CLOEXEC) != 0) throwSystemError("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throwSystemError("fork");
    if (pid_ == 0) {
        ::close(fds[0]);
        int code = 0;
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("exception: ") + e.what();
            code = 1;
        }
        writeAll(fds[1], report);
        ::_exit(code);
    }
    ::close(fds[1]);
    // The parent's copy of the write end has to be closed first: while it stayed open, the read in
    // wait would never see the end of the report.
    reportFd_ = fds[0];
}

ChildProcess::~ChildProcess() {
    // After wait pid_ is -1, and kill with -1 would signal every process the caller may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (reportFd_ >= 0) ::close(reportFd_);
}

ChildOutcome ChildProcess::wait(std::chrono::milliseconds timeout) {
    ChildOutcome outcome;
    // The report is drained before the child is reaped. In the other order, a report larger than
    // the pipe's buffer would block the child in write while the parent waited for it to end.
    if (!readUntilClosed(reportFd_, outcome.report, std::chrono::steady_clock::now() + timeout)) {
        outcome.timedOut = true;
        ::kill(pid_, SIGKILL);
    }
    const ProcessEnd end = waitForEnd(pid_);
    // Keeps the destructor from signalling a number that may by now belong to another process. It
    // also means that wait is good for one call per child.
    pid_ = -1;
    outcome.exitCode = end.exitCode;
    outcome.signal = end.signal;
    return outcome;
}

ChildOutcome inChild(const std::function<std::string()>& body) {
    return ChildProcess(body).wait();
}

std::string runInChild(const std::function<std::string()>& body) {
    ChildOutcome outcome = inChild(body);
    // A child killed at the deadline gives a message ending in "(signal 9) (timed out)"; one that
    // threw has exit code 1 and its "exception: " text as the report.
    if (outcome.exitCode != 0)
        throw std::runtime_error(
            "the child process failed: " + outcome.report +
            (outcome.signal ? " (signal " + std::to_string(outcome.signal) + ")" : std::string()) +
            (outcome.timedOut ? " (timed out)" : ""));
    return std::move(outcome.report);
}

void dropPermissionOverrides() {
    // Pid 0 stands for the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) throwSystemError("capget");
    // The set is split over two 32-bit words. CAP_FOWNER is 3, so 3 / 32 selects data[0] and 3 %
    // 32 clears bit 3; the permitted set stays as it was.
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    if (::syscall(SYS_capset, &header, data) != 0) throwSystemError("capset");
}

PermissionOverridesDropped::PermissionOverridesDropped() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) throwSystemError("capget");
    // Saved before the drop. Should the drop throw, the destructor does not run, and there is
    // nothing to give back.
    effective_[0] = data[0].effective;
    effective_[1] = data[1].effective;
    dropPermissionOverrides();
}

PermissionOverridesDropped::~PermissionOverridesDropped() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    // Read again so that capset gets the current permitted and inheritable sets with only the
    // effective one replaced. Failure is silent because a destructor must not throw.
    if (::syscall(SYS_capget, &header, data) != 0) return;
    data[0].effective = effective_[0];
    data[1].effective = effective_[1];
    ::syscall(SYS_capset, &header, data);  // within the permitted set, which was never changed
}

void mountSmallFileSystem(const std::string& folder, std::size_t bytes) {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) throwSystemError("unshare(CLONE_NEWNS)");
        // Keep the mount below out of the namespace the tests were started in.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            throwSystemError("making the mounts private");
    } else {
        // Both ids are read before unshare, since in the new user namespace they have no mapping
        // until the files below are written.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            throwSystemError("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        // Without privilege the kernel accepts gid_map only once setgroups is denied, so this
        // comes first. A map line reads inside id, outside id, count: for uid 1000, "0 1000 1"
        // makes the caller root inside.
        writeProcFile("/proc/self/setgroups", "deny");
        writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tunewright-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        throwSystemError("mounting a tmpfs on " + folder);
}

void refuseCalls(std::initializer_list<RefusedCall> refused) {
    // Calls without a rule stay allowed. Each rule below has no argument conditions, so it refuses
    // its call whatever the arguments.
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
    const int loaded = seccomp_load(filter);
    // The kernel keeps its own copy of a loaded filter, so the context is released whether or not
    // loading worked. The loaded filter stays for the life of the process.
    seccomp_release(filter);
    if (loaded != 0) throw std::runtime_error("seccomp_load failed");
}

void limitDescriptors(unsigned limit) {
    // Soft and hard limits are both lowered, so an unprivileged process cannot raise them again. A
    // limit of 16 leaves numbers 0 to 15 for new descriptors.
    const rlimit descriptors{limit, limit};
    if (::setrlimit(RLIMIT_NOFILE, &descriptors) != 0) throwSystemError("setrlimit");
}

}  // namespace tunewright::test
