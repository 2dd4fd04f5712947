// Runs a piece of a test in a child process whose kernel refuses some system calls, as a
// container's seccomp profile, kernel.io_uring_disabled or an old kernel would.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace tunewright::test {

struct RefusedCall {
    const char* name;  // the system call, e.g. "io_uring_setup"
    int error;         // the errno it fails with, e.g. ENOSYS
};

// Runs `work` in a child process in which the calls fail as given, and returns what it returned.
// Throws std::runtime_error when the child fails.
std::string runWithCallsRefused(std::initializer_list<RefusedCall> refused,
                                const std::function<std::string()>& work);

}  // namespace tunewright::test
