// Another program of the project run as a child process, as a shell would run it: its standard
// output and standard error captured, its exit status kept.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tunewright::test {

struct ProgramOutcome {
    std::string out;        // standard output
    std::string err;        // standard error, unless it was handed a descriptor of the test's
    int exitCode = -1;      // -1 when a signal ended the program
    int signal = 0;         // that signal, or 0
    bool timedOut = false;  // the program was killed after the timeout
};

// Where a program's standard output and standard error go: -1 captures them, any other
// descriptor (a pseudo-terminal, a file) is handed to the program.
struct ProgramStreams {
    int output = -1;
    int error = -1;
};

// A program started, not yet waited for. Its standard input is /dev/null.
class RunningProgram {
  public:
    // Starts `arguments[0]` with the rest as its arguments. Throws std::runtime_error when the
    // program cannot be started.
    explicit RunningProgram(const std::vector<std::string>& arguments, ProgramStreams streams = {});
    // Kills and reaps a program still running.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The program's process id, for a signal sent to it.
    pid_t pid() const { return pid_; }
    // Reads what the program writes until it ends, and reaps it; after `timeout` it is killed.
    ProgramOutcome wait(std::chrono::milliseconds timeout = std::chrono::seconds(60));

  private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
};

// Runs the program to its end.
ProgramOutcome runProgram(const std::vector<std::string>& arguments);

}  // namespace tunewright::test
