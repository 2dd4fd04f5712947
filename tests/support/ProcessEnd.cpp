/*
 * Reaps one child with waitpid, retrying when a signal interrupts the wait, and unpacks the raw
 * status into either an exit code or a signal, leaving the other at its default.
 */
#include "ProcessEnd.h"

#include <sys/wait.h>

#include <cerrno>

namespace tunewright::test {

ProcessEnd waitForEnd(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ProcessEnd end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

}  // namespace tunewright::test
