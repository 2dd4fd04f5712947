// What tunewright-cli says after a run, and the status it exits with. Every message begins
// "tunewright-cli: ".
#pragma once

#include <string>
#include <vector>

#include "PlaylistRun.h"

namespace tunewright::cli {

inline constexpr const char* kMessagePrefix = "tunewright-cli: ";

inline constexpr int kWrittenStatus = 0;
inline constexpr int kNothingWrittenStatus = 1;  // the old playlist is kept
inline constexpr int kWrittenWithReadFailuresStatus = 3;

// The warnings of a completed run, one message each, in the order of the window's status line:
// folders that could not be read, selected files that could not be opened, files left out,
// paths that are not valid UTF-8 (written all the same); then each --map that matched no line.
// Bytes that are not UTF-8 are shown as "\xNN".
std::vector<std::string> runWarnings(const RunSummary& summary);

// With -v: "Wrote N files to PLAYLIST" (left out in a dry run) and, without --modern, the files
// with other audio names passed over, then, once each, the notes of the files --modern would
// have kept (modernHints). A run without -v stays silent on them, as on every success.
std::vector<std::string> verboseReport(const RunSummary& summary, const PlaylistRequest& request);

// 0, or 3 when some folder or selected file could not be read.
int completedStatus(const RunSummary& summary);

}  // namespace tunewright::cli
