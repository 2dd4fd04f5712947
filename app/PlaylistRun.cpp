#include "PlaylistRun.h"

#include <cstring>
#include <optional>

#include "AudioPath.h"
#include "DirectoryWalk.h"
#include "FilterStep.h"
#include "PlaylistWriter.h"
#include "TagFields.h"

namespace tunewright {
namespace {

// Two single-character searches: find_first_of would test each byte against both.
bool holdsLineBreak(std::string_view path) {
    return path.find('\n') != std::string_view::npos || path.find('\r') != std::string_view::npos;
}

// What the run does with each file the walk visits: count it, select it by its path, pass it
// through the filter step while one is set, and write it to the playlist.
class PlaylistCollector : public FileVisitor {
  public:
    PlaylistCollector(PlaylistWriter& writer, RunProgress& progress, FilterStep* filter)
        : writer_(writer), progress_(progress), filter_(filter) {}

    void fileVisited(const std::string& path) override {
        ++summary_.filesVisited;
        if (++count_ >= kCounterWrap) count_ = 0;
        progress_.fileVisited(count_);
        if (!isAudioPath(path)) return;
        ++summary_.filesSelected;
        if (filter_ && !filter_->accepts(path)) return;
        if (holdsLineBreak(path)) {
            ++summary_.pathsWithLineBreaks;
            return;
        }
        writer_.writeLine(path);
        ++summary_.linesWritten;
    }

    void directoryUnreadable(const std::string& path, int error) override {
        if (summary_.foldersUnreadable++ > 0) return;
        summary_.firstUnreadableFolder = path;
        summary_.firstUnreadableFolderError = error;
    }

    RunSummary summary() const {
        RunSummary summary = summary_;
        if (filter_) {
            summary.filesUnopenable = filter_->filesUnopenable();
            summary.tagsUnreadable = filter_->tagsUnreadable();
            summary.filesUndecided = filter_->filesUndecided();
            summary.undecidedPattern = filter_->undecidedPattern();
        }
        return summary;
    }

  private:
    PlaylistWriter& writer_;
    RunProgress& progress_;
    FilterStep* filter_;
    int count_ = 0;
    RunSummary summary_;
};

std::string countOf(std::uint64_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// "/music/Beatels (No such file or directory)"
std::string unreadableFolder(const RunSummary& summary) {
    return summary.firstUnreadableFolder + " (" +
           std::strerror(summary.firstUnreadableFolderError) + ")";
}

// Not one root could be listed: the first one's reason.
DirectoriesUnreadableError noRootReadable(const RunSummary& summary) {
    return DirectoriesUnreadableError("Cannot read " + summary.firstUnreadableFolder + ": " +
                                      std::strerror(summary.firstUnreadableFolderError));
}

}  // namespace

RunSummary runPlaylist(const PlaylistRequest& request, RunProgress& progress) {
    // Patterns are checked before the playlist is opened, so a bad one leaves the file as it was.
    std::optional<FilterStep> filter;
    if (anyComparisonSet(request.search)) filter.emplace(request.search);
    PlaylistWriter writer(request.outputPath);
    PlaylistCollector collector(writer, progress, filter ? &*filter : nullptr);
    if (!walkRoots(request.roots, collector)) throw noRootReadable(collector.summary());
    writer.close();
    return collector.summary();
}

std::string completionMessage(const RunSummary& summary, const std::string& outputPath) {
    std::string message = "Wrote file to " + outputPath;
    if (summary.foldersUnreadable == 1)
        message += "; could not read 1 folder: " + unreadableFolder(summary);
    if (summary.foldersUnreadable > 1)
        message += "; could not read " + std::to_string(summary.foldersUnreadable) +
                   " folders, the first: " + unreadableFolder(summary);
    if (summary.filesUnopenable > 0)
        message += "; could not open " + countOf(summary.filesUnopenable, "file", "files");
    if (summary.pathsWithLineBreaks > 0)
        message += "; left out " + countOf(summary.pathsWithLineBreaks, "path", "paths") +
                   " holding a line break";
    if (summary.filesUndecided > 0)
        message += "; left out " + countOf(summary.filesUndecided, "file", "files") + ": " +
                   summary.undecidedPattern + " was too complex to match";
    return message;
}

}  // namespace tunewright
