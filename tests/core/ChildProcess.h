// Runs a piece of a test in a child process, under restrictions the test process must not take
// on itself: system calls the kernel refuses, as a container's seccomp profile,
// kernel.io_uring_disabled or an old kernel would; a low limit on open descriptors.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace tunewright::test {

// Runs `work` in a child process and returns what it returned. Throws std::runtime_error when the
// child fails (an exception in `work` included).
std::string runInChild(const std::function<std::string()>& work);

// For `work` in a child process: from now on, the kernel refuses these calls.
struct RefusedCall {
    const char* name;  // the system call, e.g. "io_uring_setup"
    int error;         // the errno it fails with, e.g. ENOSYS
};
void refuseCalls(std::initializer_list<RefusedCall> refused);

// For `work` in a child process: from now on, at most `limit` descriptors can be open at once.
void limitDescriptors(unsigned limit);

}  // namespace tunewright::test
