// The failures that end a run without a complete playlist. A leaf: the run, the playlist writer
// and the tag filter throw these, and the windows catch them, without including one another.
#pragma once

#include <stdexcept>
#include <string>

#include "PathText.h"

namespace tunewright {

// Base of every failure that ends a run without a complete playlist; the message is for the
// status line. Paths and patterns in it may be any bytes: it is kept as base::displayText shows
// it, every byte that is not UTF-8 as "\xNN".
class RunError : public std::runtime_error {
  public:
    explicit RunError(const std::string& message)
        : std::runtime_error(base::displayText(message)) {}
};

// The playlist file cannot be created: "Cannot write <path>: <reason>". Nothing was walked.
class PlaylistCreateError : public RunError {
  public:
    using RunError::RunError;
};

// Writing or closing the playlist failed part-way: the file is incomplete.
class PlaylistWriteError : public RunError {
  public:
    using RunError::RunError;
};

// Not one of the run's non-empty roots could be listed: "Cannot read <first root>: <reason>".
// Nothing was walked, and an existing playlist is left as it was.
class FoldersUnreadableError : public RunError {
  public:
    using RunError::RunError;
};

// The run was asked to stop (PlaylistRequest::stop) before it completed: "Stopped", then what it
// leaves, "; the old playlist was kept" or "; no playlist was written" as a rule. The temporary
// file is removed and an existing playlist is left as it was, unless it is written in place (a
// FIFO, a device, standard output: "; the playlist is incomplete"; see PlaylistFile.h).
class RunStoppedError : public RunError {
  public:
    explicit RunStoppedError(const std::string& whatIsLeft = "")
        : RunError("Stopped" + whatIsLeft) {}
};

// A pattern of a tested field is not a valid regular expression:
// "Invalid Artist pattern 'a(': missing closing parenthesis at offset 2", the offset counting
// code points from the pattern's start; "Invalid Artist pattern 'Beyonc\xe9': not valid UTF-8"
// for one that is not UTF-8 (typed in an ISO-8859-1 terminal, say). Found before the playlist file
// is opened, so nothing was walked and an existing playlist is left as it was.
class InvalidPatternError : public RunError {
  public:
    using RunError::RunError;
};

}  // namespace tunewright
