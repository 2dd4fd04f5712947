// How a child process of a test ended, as waitpid(2) tells it.
#pragma once

#include <sys/types.h>

namespace tunewright::test {

struct ProcessEnd {
    int exitCode = -1;  // -1 when a signal ended the process
    int signal = 0;     // that signal, or 0
};

// Waits for the child `pid` to end, through interrupted waits, and says how it ended.
ProcessEnd waitForEnd(pid_t pid);

}  // namespace tunewright::test
