// The status line's words for a run going on and for one that completed.
#pragma once

#include <cstdint>
#include <string>

#include "PlaylistRun.h"
#include "RunRelay.h"

// "3,150": thousands set apart as people read them, whatever the locale.
std::string groupedCount(std::uint64_t n);

// "Seen 1,204 files, kept 310; reading /music/Abba" (the folder as base::displayText shows it).
std::string progressText(const RunSnapshot& snapshot);

// "Wrote 3,150 files to /home/me/all.m3u", then the run's notes as completionNotes gives them.
std::string finishedText(const tunewright::RunSummary& summary,
                         const tunewright::PlaylistTarget& output);
