// One playlist generation run: walk the directories, select audio paths, pass them through the
// tag filter while a comparison is set, and write the playlist. No wx here.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "PlaylistShape.h"
#include "PlaylistTarget.h"
#include "RootsWalk.h"
#include "RunErrors.h"
#include "SearchSettings.h"

namespace tunewright {

// How a run with tag tests reads the selected files' tags. Both give the same playlist, progress
// and summary.
enum class TagReads {
    // Many files' tags read at once through io_uring, ahead of the walk, where the kernel offers
    // it, else as OneAtATime.
    Ahead,
    // Each file's tag in its turn.
    OneAtATime,
    // As Ahead, but every file's first read waits for the disk, as one that misses the caches
    // does: the way of a cold cache on a warm one, for the tests and the benchmarks.
    AheadFromDisk,
};

// What the "OK" handler hands to a run, taken from the main window.
struct PlaylistRequest {
    // The directories to walk, in order, each used exactly as given: not trimmed, and an empty
    // one walks nothing. The window cuts its directories text at every ';' (cutAtSemicolons); a
    // command line gives one root per argument, so there a root may hold a ';'.
    std::vector<std::string> roots;
    // The playlist: a file, created or replaced once the run is complete, or standard output.
    PlaylistTarget output;
    SearchSettings search;
    TagReads tagReads = TagReads::Ahead;
    FolderReads folderReads = FolderReads::Ahead;
    // The rest the window never sets, and its defaults give the window's playlist: how the
    // tested fields combine, the form and order of the lines, and whether the playlist is written
    // at all (a dry run leaves it alone, not even created, and only counts).
    FieldRule fieldRule = FieldRule::AnyField;
    PlaylistShape shape = {};
    bool dryRun = false;
    // Count the files passed over that have other audio names (RunSummary::otherAudioNames).
    bool countOtherAudioNames = false;
    // Asked before each visited file: once a stop is requested, the run ends with
    // RunStoppedError. The default token never asks.
    std::stop_token stop = {};
    // Today's library (--modern): select by the name's ending in any letter case
    // (isModernAudioPath), and read tags as FilterStep's `modern` says. Off, the run selects and
    // tests as the window does, and counts what it passes over that this would keep.
    bool modern = false;
    // Threads that read and test the tags of a run that only tests them (no shape reads tags),
    // each with reads in flight of its own, beside the run's thread, which hands the files out
    // and takes them back in walk order: 0, one for each processor the process may run on (at
    // most 4); 1, none: the run's thread reads and tests every tag itself.
    unsigned tagThreads = 0;
};

struct RunSummary;

// Receives the run's file counter after every visited file.
class RunProgress {
  public:
    virtual ~RunProgress() = default;
    // `count` is the counter after this file: 1, 2, ... 49999, then 0, 1, ... again.
    virtual void fileVisited(int count) = 0;
    // A selected file's path, as the run reaches it (before countsUpdated for that file).
    virtual void fileReached(const std::string& path) { (void)path; }
    // Once the visited file has been selected or not and written or not: the run's counts so
    // far (filesVisited, filesSelected, linesWritten; the notes are filled in at the end only).
    virtual void countsUpdated(const RunSummary& soFar) { (void)soFar; }
};

// What a finished run did, for the status line and the benchmarks.
struct RunSummary {
    std::uint64_t filesVisited = 0;
    std::uint64_t filesListed = 0;    // by the walk so far: at least filesVisited, for progress
    std::uint64_t filesSelected = 0;  // paths that passed the path test
    std::uint64_t linesWritten = 0;   // files in the playlist (a dry run's: that it would hold)
    std::uint64_t pathsWithLineBreaks = 0;  // selected paths left out: they cannot be one line
    std::uint64_t pathsNotUtf8 = 0;         // lines written whose bytes are not valid UTF-8
    // With relative paths: lines written as absolute paths, as no relative path from the
    // playlist's folder named their file.
    std::uint64_t pathsWrittenWhole = 0;
    // Folders that could not be listed, roots and subfolders alike (an empty root is not
    // one), and the first of them with the system's reason (an errno value).
    std::uint64_t foldersUnreadable = 0;
    std::string firstUnreadableFolder;
    int firstUnreadableFolderError = 0;
    // While a comparison is set:
    std::uint64_t filesUnopenable = 0;  // selected files that could not be opened: taken as
                                        // having no tag
    std::uint64_t tagsUnreadable = 0;   // selected files whose tag could not be read: taken as
                                        // having no tag
    std::uint64_t filesUndecided = 0;   // files left out because a pattern hit the match limits
    std::string undecidedPattern;       // the first such pattern, e.g. "Artist pattern '(a+)+b'"
    // How the tags were read, for the benchmarks: files whose bytes were fetched ahead of their
    // turn, and of these the ones that waited for the disk (their first page was not cached).
    std::uint64_t tagsFetchedAhead = 0;
    std::uint64_t tagsFetchedFromDisk = 0;
    // With countOtherAudioNames: files not selected whose names end like audio files' (see
    // OtherAudioNames.h).
    std::uint64_t otherAudioNames = 0;
    // Without `modern`: what it would have kept. Files not selected whose names it selects
    // (OtherAudioNames::modernNames), and files refused whose year only a date holds or whose
    // genre is a bare number (FilterStep::yearsOnlyInDates, bareGenreNumbers).
    std::uint64_t modernNames = 0;
    std::uint64_t yearsOnlyInDates = 0;
    std::uint64_t bareGenreNumbers = 0;
    // The shape's mappings that matched no written line, as given: "FROM=TO".
    std::vector<std::string> mappingsUnmatched;
};

inline constexpr int kCounterWrap = 50000;  // also the gauge's range

// Runs the whole request. Throws only RunErrors: InvalidPatternError and PlaylistCreateError
// before anything is walked; RunStoppedError once request.stop asks the run to end;
// FoldersUnreadableError when there were non-empty roots and not one could be listed;
// PlaylistWriteError when writing failed, or when the run stopped on any other failure (an
// allocation failure: "out of memory"). After any of these an existing playlist file is as it
// was, unless it is written in place (a FIFO, a device, standard output, or a file in a folder
// that takes no new file; see PlaylistFile.h). The caller decides whether to run at all: with no
// roots, or only empty ones, the run walks nothing but still writes an empty playlist.
RunSummary runPlaylist(const PlaylistRequest& request, RunProgress& progress);

// The status line after a run that completed: "Wrote file to <path>" ("Wrote file to standard
// output"), followed by a short note for each thing the user should know about, in this order:
//   "; could not read 1 folder: /music/Beatels (No such file or directory)"
//   "; could not read 3 folders, the first: /music/Beatels (No such file or directory)"
//   "; could not open 2 files"
//   "; left out 2 paths holding a line break"
//   "; 3 paths are not valid UTF-8" (they are written as their bytes all the same)
//   "; 3 paths could not be made relative and were written whole"
//   "; left out 1 file: Artist pattern '(a+)+x' was too complex to match"
// and, for a run without --modern that passed over files --modern would keep:
//   "; 2 files have an audio name in another case or format: see --modern"
//   "; 53 files have a year only in their recording date: see --modern"
//   "; 1 file has a genre given as a bare number: see --modern"
// Every byte of a path or pattern that is not UTF-8 is shown as "\xNN" (base::displayText).
std::string completionMessage(const RunSummary& summary, const PlaylistTarget& output);

// The notes of completionMessage alone, each starting with "; " ("" when there are none).
std::string completionNotes(const RunSummary& summary);

// The note on RunSummary::pathsWrittenWhole, for the window and the command line alike:
// "3 paths could not be made relative and were written whole" ("1 path ... was ...").
std::string wholePathsNote(std::uint64_t paths);

// The notes of a run without --modern that passed over files it would keep, in the status line's
// order, e.g. "53 files have a year only in their recording date: see --modern".
std::vector<std::string> modernHints(const RunSummary& summary);

}  // namespace tunewright
