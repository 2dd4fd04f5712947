// One playlist generation run: walk the directories, select audio paths, pass them through the
// tag filter while a comparison is set, and write the playlist. No wx here.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "SearchSettings.h"

namespace tunewright {

// How a run with tag tests reads the selected files' tags. Both give the same playlist, progress
// and summary.
enum class TagReads {
    // Many files' tags in flight at once through io_uring, where the kernel offers it, else as
    // OneAtATime.
    InFlight,
    // Each file's tag in its turn.
    OneAtATime,
};

// What the "OK" handler hands to a run, taken from the main window.
struct PlaylistRequest {
    std::string directoriesText;  // directory paths separated by ';', used exactly as typed
    std::string outputPath;       // the playlist file to create or truncate
    SearchSettings search;
    TagReads tagReads = TagReads::InFlight;
};

// Receives the run's file counter after every visited file.
class RunProgress {
  public:
    virtual ~RunProgress() = default;
    // `count` is the counter after this file: 1, 2, ... 49999, then 0, 1, ... again.
    virtual void fileVisited(int count) = 0;
};

// What a finished run did, for the status line and the benchmarks.
struct RunSummary {
    std::uint64_t filesVisited = 0;
    std::uint64_t filesSelected = 0;  // paths that passed the path test
    std::uint64_t linesWritten = 0;
    std::uint64_t pathsWithLineBreaks = 0;  // selected paths left out: they cannot be one line
    // While a comparison is set:
    std::uint64_t tagsUnreadable = 0;  // selected files whose tag could not be read: taken as
                                       // having no tag
    std::uint64_t filesUndecided = 0;  // files left out because a pattern hit the match limits
    std::string undecidedPattern;      // the first such pattern, e.g. "Artist pattern '(a+)+b'"
    // How the tags were read, for the benchmarks: files whose bytes were fetched ahead of their
    // turn, and of these the ones that waited for io_uring (their pages were not cached).
    std::uint64_t tagsFetchedAhead = 0;
    std::uint64_t tagsFetchedThroughRing = 0;
};

// Base of every failure that ends a run without a complete playlist; the message is for the
// status line.
class RunError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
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

// A pattern of a tested field is not a valid regular expression:
// "Invalid Artist pattern 'a(': missing closing parenthesis". Found before the playlist file is
// opened, so nothing was walked and an existing playlist is left as it was.
class InvalidPatternError : public RunError {
  public:
    using RunError::RunError;
};

inline constexpr int kCounterWrap = 50000;  // also the gauge's range

// Runs the whole request; throws a RunError when the playlist could not be fully written. The
// caller decides whether to run at all: with an empty directories text the run walks nothing but
// still creates an empty playlist.
RunSummary runPlaylist(const PlaylistRequest& request, RunProgress& progress);

// The status line after a run that completed: "Wrote file to <path>", followed by a short note
// when something was left out that the user should know about.
std::string completionMessage(const RunSummary& summary, const std::string& outputPath);

}  // namespace tunewright
