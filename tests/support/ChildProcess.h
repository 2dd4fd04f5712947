// A forked child for tests that must change what only a process of its own may change (resource
// limits, capabilities, a private mount namespace, system calls the kernel refuses) or that end a
// run with a signal. The child runs a function and hands back the text it returns; the test
// checks that text.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace tunewright::test {

// How a child ended.
struct ChildOutcome {
    std::string report;  // what the child's function returned (or the exception it threw)
    int exitCode = -1;   // 0 after the function returned, 1 after it threw; -1 when signalled
    int signal = 0;      // the signal that ended the child, or 0
    bool timedOut = false;
};

class ChildProcess {
  public:
    // Forks; the child runs `body` and ends with _exit, so no test fixture or static object is
    // torn down twice.
    explicit ChildProcess(const std::function<std::string()>& body);
    // Kills and reaps a child still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the child to end; after `timeout` it is killed and the outcome says so. The
    // timeout only guards against a hang: a child that reads a whole sample library in a
    // sanitizer build on a busy machine takes tens of seconds.
    ChildOutcome wait(std::chrono::milliseconds timeout = std::chrono::seconds(180));

  private:
    pid_t pid_ = -1;
    int reportFd_ = -1;
};

// Runs `body` in a child and waits for it.
ChildOutcome inChild(const std::function<std::string()>& body);
// Runs `body` in a child and gives what it returned. Throws std::runtime_error, with the child's
// report, when the child did not return (an exception, a signal, the timeout).
std::string runInChild(const std::function<std::string()>& body);

// For a child only: drops the effective capabilities that let root pass over file permissions
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER), so that a folder without read permission
// cannot be listed and one without write permission takes no new file, whoever runs the tests.
// Throws std::runtime_error when the capabilities cannot be changed.
void dropPermissionOverrides();

// The same for the calling thread while it lives, given back when it ends: for a test that must
// stay in the test program's process, such as one that drives a window.
class PermissionOverridesDropped {
  public:
    PermissionOverridesDropped();
    ~PermissionOverridesDropped();
    PermissionOverridesDropped(const PermissionOverridesDropped&) = delete;
    PermissionOverridesDropped& operator=(const PermissionOverridesDropped&) = delete;

  private:
    std::uint32_t effective_[2] = {};  // the effective capability sets before, as capget gave
};

// For a child only: mounts an empty tmpfs of `bytes` over `folder` in a mount namespace of the
// child's own, so that writing more fills the device. As root this needs only a new mount
// namespace; otherwise a user namespace maps the caller to root in it. Throws
// std::runtime_error naming the step that failed.
void mountSmallFileSystem(const std::string& folder, std::size_t bytes);

// For a child only: from now on, the kernel refuses these system calls, as a container's seccomp
// profile, kernel.io_uring_disabled or an old kernel would. Throws std::runtime_error when the
// filter cannot be set.
struct RefusedCall {
    const char* name;  // the system call, e.g. "io_uring_setup"
    int error;         // the errno it fails with, e.g. ENOSYS
};
void refuseCalls(std::initializer_list<RefusedCall> refused);

// For a child only: from now on, at most `limit` descriptors can be open at once.
void limitDescriptors(unsigned limit);

}  // namespace tunewright::test
