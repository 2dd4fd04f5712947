/*
 * Turns one request into a playlist file and a summary. Files found by the directory walk reach
 * PlaylistCollector directly, or by way of PrefetchingVisitor when tags are fetched ahead; the
 * collector counts, selects, filters and writes them. The order in runPlaylist matters: patterns
 * are compiled, the playlist is opened, the roots are walked, the visitor is finished, and only
 * then is the file closed and the summary taken.
 */
#include "PlaylistRun.h"

#include <memory>
#include <optional>

#include "AudioPath.h"
#include "DirectoryWalk.h"
#include "FilterStep.h"
#include "PlaylistWriter.h"
#include "PrefetchingVisitor.h"
#include "SemicolonList.h"

namespace tunewright {
namespace {

// Two single-character searches: find_first_of would test each byte against both.
bool holdsLineBreak(std::string_view path) {
    return path.find('\n') != std::string_view::npos || path.find('\r') != std::string_view::npos;
}

// What the run does with each file the walk visits: count it, select it by its path, pass it
// through the filter step while one is set, and write it to the playlist.
class PlaylistCollector : public FileVisitor, public FileInTurnVisitor {
  public:
    PlaylistCollector(PlaylistWriter& writer, RunProgress& progress, FilterStep* filter)
        : writer_(writer), progress_(progress), filter_(filter) {}

    void fileVisited(const std::string& path) override {
        if (isAudioPath(path))
            audioFileVisited(path, nullptr);
        else
            otherFileVisited();
    }

    void otherFileVisited() override { count(); }

    // Counting comes first, so progress also moves for files that are then refused. The filter
    // runs before the line-break test, so a path it refuses is not reported as left out for its
    // line break.
    void audioFileVisited(const std::string& path, id3::ByteSource* tagBytes) override {
        count();
        ++summary_.filesSelected;
        if (filter_ && !filter_->accepts(path, tagBytes)) return;
        if (holdsLineBreak(path)) {
            ++summary_.pathsWithLineBreaks;
            return;
        }
        writer_.writeLine(path);
        ++summary_.linesWritten;
    }

    RunSummary summary() const {
        RunSummary summary = summary_;
        if (filter_) {
            summary.tagsUnreadable = filter_->tagsUnreadable();
            summary.filesUndecided = filter_->filesUndecided();
            summary.undecidedPattern = filter_->undecidedPattern();
        }
        return summary;
    }

  private:
    // Only count_ wraps: the file after 49999 reports 0, while filesVisited keeps the full total.
    void count() {
        ++summary_.filesVisited;
        if (++count_ >= kCounterWrap) count_ = 0;
        progress_.fileVisited(count_);
    }

    PlaylistWriter& writer_;
    RunProgress& progress_;
    FilterStep* filter_;
    int count_ = 0;
    RunSummary summary_;
};

std::string countOf(std::uint64_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

}  // namespace

RunSummary runPlaylist(const PlaylistRequest& request, RunProgress& progress) {
    // Patterns are checked before the playlist is opened, so a bad one leaves the file as it was.
    std::optional<FilterStep> filter;
    if (request.search.anyComparisonSet()) filter.emplace(request.search);
    PlaylistWriter writer(request.outputPath);
    PlaylistCollector collector(writer, progress, filter ? &*filter : nullptr);
    std::unique_ptr<TagPrefetch> prefetch;
    if (filter && request.tagReads == TagReads::InFlight) prefetch = TagPrefetch::create();
    std::optional<PrefetchingVisitor> ahead;
    // The visitor is built on prefetch and collector, so it is declared after them and destroyed
    // before them. When create() gives null, the walk calls the collector itself.
    if (prefetch) ahead.emplace(*prefetch, collector);
    FileVisitor& visitor = ahead ? static_cast<FileVisitor&>(*ahead) : collector;
    DirectoryWalk walk;
    // An empty piece walks nothing, and a root that cannot be listed does not stop the others,
    // since walk's result is not used.
    for (std::string_view root : cutAtSemicolons(request.directoriesText)) walk.walk(root, visitor);
    if (ahead) ahead->finish();
    // The last buffered lines are written here. A failure throws, so no summary is returned for an
    // incomplete file.
    writer.close();
    RunSummary summary = collector.summary();
    if (prefetch) {
        summary.tagsFetchedAhead = prefetch->filesFetched();
        summary.tagsFetchedThroughRing = prefetch->filesThroughRing();
    }
    return summary;
}

// Each note appears only for a count above zero, e.g. "; left out 1 path holding a line break".
// One undecided pattern is named, however many files were left out.
std::string completionMessage(const RunSummary& summary, const std::string& outputPath) {
    std::string message = "Wrote file to " + outputPath;
    if (summary.pathsWithLineBreaks > 0)
        message += "; left out " + countOf(summary.pathsWithLineBreaks, "path", "paths") +
                   " holding a line break";
    if (summary.filesUndecided > 0)
        message += "; left out " + countOf(summary.filesUndecided, "file", "files") + ": " +
                   summary.undecidedPattern + " was too complex to match";
    return message;
}

}  // namespace tunewright
