#include "PlaylistRun.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <utility>

#include "AudioLength.h"
#include "AudioPath.h"
#include "BitrateSamples.h"
#include "DecidingWorkers.h"
#include "FilterDecider.h"
#include "FilterStep.h"
#include "FolderError.h"
#include "LineBreaks.h"
#include "OpenInTurn.h"
#include "OtherAudioNames.h"
#include "PathText.h"
#include "PlaylistWriter.h"
#include "PrefetchedSource.h"
#include "PrefetchingVisitor.h"
#include "ShapedPlaylist.h"
#include "StreamSource.h"
#include "TagFields.h"
#include "TrackDecider.h"
#include "TrackReader.h"
#include "Utf8.h"

namespace tunewright {
namespace {

// What the run does with each file the walk visits: count it, select it by its path, pass it
// through the filter step while one is set, and write it to the playlist (none in a dry run), or
// hand it to the shaped playlist that holds the lines.
class PlaylistCollector : public FileVisitor, public DecidedFileVisitor {
  public:
    struct Steps {
        PlaylistWriter* writer;
        FilterStep* filter;
        ShapedPlaylist* shaped;
        TrackReader* tracks;  // reads each selected file for the shaped playlist
        bool modernNames;     // selects by isModernAudioPath
    };

    PlaylistCollector(const Steps& steps, RunProgress& progress, DirectoryHolder& walk,
                      std::stop_token stop)
        : writer_(steps.writer),
          progress_(progress),
          filter_(steps.filter),
          shaped_(steps.shaped),
          tracks_(steps.tracks),
          modernNames_(steps.modernNames),
          walk_(walk),
          stop_(std::move(stop)) {}

    void filesListed(std::uint64_t count) override { summary_.filesListed += count; }

    void fileListed(const std::string& path, const SharedDirectory& /*directory*/) override {
        if (selects(path))
            selectedFileVisited(path, nullptr);
        else
            otherFileVisited();
    }

    void newPlaylistListed(const std::string& path) override {
        if (!selects(path)) return otherFileVisited();
        count();
        std::istringstream nothing;
        id3::StreamSource noTag(nothing);
        take(path, &noTag);
        progress_.countsUpdated(summary_);
    }

    bool selects(const std::string& path) const override {
        // A name with a line feed before ".mp3" is selected too, so that it is counted as left
        // out for its line break.
        const bool audio = modernNames_ ? isModernAudioPath(path)
                                        : isAudioPath(path) || isAudioPathButForLineFeeds(path);
        return audio && !(writer_ && writer_->isOwnTemporary(path));
    }

    void otherFileVisited() override {
        count();
        progress_.countsUpdated(summary_);
    }

    void selectedFileVisited(const std::string& path, id3::ByteSource* tagBytes) override {
        count();
        take(path, tagBytes);
        progress_.countsUpdated(summary_);
    }

    // A file a worker decided (FilterDecider, TrackDecider).
    void decidedFileVisited(const std::string& path, const Decision& decision) override {
        count();
        tally_.add(decision.bits);
        reached(path);
        if (decision.bits & decided::kAccepted) {
            const auto* track = dynamic_cast<const TrackDetail*>(decision.detail.get());
            keep(path, track ? &track->facts : nullptr);
        }
        progress_.countsUpdated(summary_);
    }

    void folderUnreadable(const std::string& path, int error) override {
        if (summary_.foldersUnreadable++ > 0) return;
        summary_.firstUnreadableFolder = path;
        summary_.firstUnreadableFolderError = error;
    }

    RunSummary summary() const {
        RunSummary summary = summary_;
        summary.filesUnopenable = tally_.filesUnopenable;
        summary.tagsUnreadable = tally_.tagsUnreadable;
        summary.yearsOnlyInDates = tally_.yearsOnlyInDates;
        summary.bareGenreNumbers = tally_.bareGenreNumbers;
        if (filter_) {
            summary.filesUnopenable += filter_->filesUnopenable();
            summary.tagsUnreadable += filter_->tagsUnreadable();
            summary.filesUndecided = filter_->filesUndecided();
            summary.undecidedPattern = filter_->undecidedPattern();
            summary.yearsOnlyInDates += filter_->yearsOnlyInDates();
            summary.bareGenreNumbers += filter_->bareGenreNumbers();
        }
        if (tracks_) {
            summary.filesUnopenable += tracks_->filesUnreadable();
            summary.tagsUnreadable += tracks_->tagsUnreadable();
        }
        return summary;
    }

  private:
    // Passes a selected file through the filter step while one is set, and writes it.
    void take(const std::string& path, id3::ByteSource* tagBytes) {
        reached(path);
        if (accepts(path, tagBytes)) keep(path);
    }

    void reached(const std::string& path) {
        progress_.fileReached(path);
        ++summary_.filesSelected;
    }

    // Writes a selected file the filter step accepted, or hands it to the shaped playlist, with
    // the facts of its entry where a worker made them.
    void keep(const std::string& path, const TrackFacts* facts = nullptr) {
        if (holdsLineBreak(path)) {
            ++summary_.pathsWithLineBreaks;
            return;
        }
        if (shaped_) {
            if (!(facts ? shaped_->add(path, *facts) : addReadInTurn(path))) return;
        } else if (writer_) {
            writer_->writeLine(path);  // as its bytes, so that it still names the file
        }
        ++summary_.linesWritten;
        // A shaped playlist's lines are counted as it writes them: its limits may leave some out.
        if (!shaped_ && !base::isValidUtf8(path)) ++summary_.pathsNotUtf8;
    }

    // Hands the shaped playlist a file read in its turn, with its audio's length where it needs
    // it; whether it took it.
    bool addReadInTurn(const std::string& path) {
        if (tracks_) tracks_->readAudio();
        return shaped_->add(path, tracks_);
    }

    // The filter's answer, from the tag the track reader read when there is one. A file not
    // fetched ahead is opened here, in its turn, so that a process out of descriptors can first
    // take back the walk's.
    bool accepts(const std::string& path, id3::ByteSource* tagBytes) {
        if (tracks_) {
            tracks_->readTag(path, tagBytes);
            return !filter_ || filter_->acceptsTag(tracks_->tag());
        }
        if (!filter_) return true;
        if (tagBytes) return filter_->accepts(path, tagBytes);
        base::FileDescriptor file = openInTurn(path, &walk_);
        if (!file) return filter_->accepts(path, nullptr);
        id3::PrefetchedSource fromFile(path.c_str(), std::move(file), {}, nullptr);
        return filter_->accepts(path, &fromFile);
    }

    void count() {
        if (stop_.stop_requested()) throw RunStoppedError();
        ++summary_.filesVisited;
        if (++count_ >= kCounterWrap) count_ = 0;
        progress_.fileVisited(count_);
    }

    PlaylistWriter* writer_;
    RunProgress& progress_;
    FilterStep* filter_;
    ShapedPlaylist* shaped_;
    TrackReader* tracks_;
    bool modernNames_;
    DirectoryHolder& walk_;
    std::stop_token stop_;
    int count_ = 0;
    RunSummary summary_;
    DecisionTally tally_;  // of the files the workers decided
};

// What the track reader makes of a tag: what the shaped playlist needs, and the tested fields.
id3::FilterLabels trackLabels(const ShapedPlaylist& shaped, const SearchSettings& search) {
    id3::FilterLabels labels = shaped.trackLabels();
    for (const TagFieldInfo& field : kTagFields)
        if (!(search.*field.comparison).empty()) labels = labels.with(index(field.field));
    // The dates a year test may read (FilterStep).
    if (!search.compYear.empty()) labels = labels.with(id3::kRecordingDateIndex);
    return labels;
}

// What the reads in flight fetch of the audio for the lengths of #EXTINF lines.
AudioBytes audioFetched(const ShapedPlaylist* shaped) {
    if (!shaped || !shaped->needsLength()) return {};
    return {mpeg::kHeadBytes, mpeg::kProbeBytes};
}

TagPrefetch::FirstReads firstReadsOf(const PlaylistRequest& request) {
    return request.tagReads == TagReads::AheadFromDisk ? TagPrefetch::FirstReads::FromDisk
                                                       : TagPrefetch::FirstReads::CachedFirst;
}

// The processors this process may run on.
unsigned usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(CPU_COUNT(&set));
}

// Each worker holds up to TagPrefetch::kFilesAhead files open: more would run into the usual
// limit of 1024 descriptors a process.
constexpr unsigned kMaxTagThreads = 4;

// The workers that read the tags beside the run's own thread, test them and, for a shaped
// playlist that reads the files (`tracksFor`), make the entries' facts: one for each processor
// the run may use, none where that is one.
std::unique_ptr<DecidingWorkers> decidingWorkers(const PlaylistRequest& request,
                                                 const ShapedPlaylist* tracksFor,
                                                 DecidedFileVisitor& next) {
    if (request.tagReads == TagReads::OneAtATime) return nullptr;
    const unsigned threads =
        std::min(request.tagThreads > 0 ? request.tagThreads : usableProcessors(), kMaxTagThreads);
    if (threads < 2) return nullptr;
    std::vector<std::unique_ptr<FileDecider>> deciders;
    for (unsigned i = 0; i < threads; ++i) {
        if (tracksFor)
            deciders.push_back(
                std::make_unique<TrackDecider>(*tracksFor, trackLabels(*tracksFor, request.search),
                                               request.shape.maxBytes.has_value(), request.search,
                                               request.fieldRule, request.modern));
        else
            deciders.push_back(
                std::make_unique<FilterDecider>(request.search, request.fieldRule, request.modern));
    }
    return DecidingWorkers::create(std::move(deciders), next, firstReadsOf(request),
                                   audioFetched(tracksFor));
}

std::string countOf(std::uint64_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

}  // namespace

std::vector<std::string> modernHints(const RunSummary& summary) {
    std::vector<std::string> hints;
    const auto hint = [&](std::uint64_t n, const char* one, const char* many) {
        if (n > 0) hints.push_back(countOf(n, one, many) + ": see --modern");
    };
    hint(summary.modernNames, "file has an audio name in another case or format",
         "files have an audio name in another case or format");
    hint(summary.yearsOnlyInDates, "file has a year only in its recording date",
         "files have a year only in their recording date");
    hint(summary.bareGenreNumbers, "file has a genre given as a bare number",
         "files have a genre given as a bare number");
    return hints;
}

namespace {

// "/music/Beatels (No such file or directory)"
std::string unreadableFolder(const RunSummary& summary) {
    return summary.firstUnreadableFolder + " (" +
           folderErrorText(summary.firstUnreadableFolderError) + ")";
}

// Not one root could be listed: the first one's reason.
FoldersUnreadableError noRootReadable(const RunSummary& summary) {
    return FoldersUnreadableError("Cannot read " + summary.firstUnreadableFolder + ": " +
                                  folderErrorText(summary.firstUnreadableFolderError));
}

// Inside a catch block: the exception being handled, which is not a RunError, as one. The writer,
// if it was opened, says what became of the playlist.
[[noreturn]] void rethrowAsRunError(const PlaylistTarget& output, const PlaylistWriter* writer) {
    std::string reason;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "an unknown error";
    }
    if (writer) throw writer->failure(reason);
    throw PlaylistCreateError("Cannot write " + output.name() + ": " + reason);
}

}  // namespace

RunSummary runPlaylist(const PlaylistRequest& request, RunProgress& progress) {
    std::optional<PlaylistWriter> writer;  // out here so that a failure can say what it left
    try {
        // Patterns are checked before the playlist is opened, so a bad one leaves it as it was.
        std::optional<FilterStep> filter;
        if (anyComparisonSet(request.search))
            filter.emplace(request.search, request.fieldRule, request.modern);
        std::optional<ShapedPlaylist> shaped;
        if (request.shape.holdsLines()) shaped.emplace(request.shape, request.output);
        std::optional<TrackReader> tracks;
        if (shaped && shaped->readsTracks())
            tracks.emplace(trackLabels(*shaped, request.search), shaped->needsLength(),
                           request.shape.maxBytes.has_value(), request.modern);
        if (!request.dryRun) writer.emplace(request.output);
        RootsWalk walk(request.folderReads);
        if (writer && writer->createsNewFile())
            walk.alsoList(PlannedFile::at(request.output.path()));
        PlaylistCollector collector(
            {writer ? &*writer : nullptr, filter ? &*filter : nullptr, shaped ? &*shaped : nullptr,
             tracks ? &*tracks : nullptr, request.modern},
            progress, walk, request.stop);
        std::unique_ptr<DecidingWorkers> workers;
        if (filter || tracks)
            workers = decidingWorkers(request, tracks ? &*shaped : nullptr, collector);
        std::unique_ptr<TagPrefetch> prefetch;
        if ((filter || tracks) && !workers && request.tagReads != TagReads::OneAtATime)
            prefetch = TagPrefetch::create(firstReadsOf(request),
                                           audioFetched(shaped ? &*shaped : nullptr));
        std::optional<PrefetchingVisitor> ahead;
        if (prefetch) ahead.emplace(*prefetch, collector);
        FileVisitor& inTurn = workers ? static_cast<FileVisitor&>(*workers)
                              : ahead ? static_cast<FileVisitor&>(*ahead)
                                      : collector;
        std::optional<OtherAudioNames> otherAudio;
        // Without --modern it counts the names --modern would select.
        if (request.countOtherAudioNames || !request.modern)
            otherAudio.emplace(inTurn, request.modern);
        FileVisitor& visitor = otherAudio ? static_cast<FileVisitor&>(*otherAudio) : inTurn;
        const bool anyListed = walk.walk(request.roots, visitor);
        if (ahead) ahead->finish();
        if (workers) workers->finish();
        if (!anyListed) throw noRootReadable(collector.summary());
        RunSummary summary = collector.summary();
        if (shaped) {
            const ShapedPlaylist::Written written = shaped->finish(writer ? &*writer : nullptr);
            summary.linesWritten = written.files;
            summary.pathsNotUtf8 = written.notUtf8;
            summary.pathsWrittenWhole = written.whole;
        }
        if (writer) writer->commit();
        if (shaped) summary.mappingsUnmatched = shaped->unmatchedMappings();
        if (otherAudio && request.countOtherAudioNames)
            summary.otherAudioNames = otherAudio->passedOver();
        if (otherAudio) summary.modernNames = otherAudio->modernNames();
        if (prefetch) {
            summary.tagsFetchedAhead = prefetch->filesFetched();
            summary.tagsFetchedFromDisk = prefetch->filesFromDisk();
        }
        if (workers) {
            summary.tagsFetchedAhead = workers->filesFetched();
            summary.tagsFetchedFromDisk = workers->filesFromDisk();
        }
        return summary;
    } catch (const RunStoppedError&) {
        // The collector cannot see the writer's state: the message is made here.
        if (writer) throw RunStoppedError(writer->whatIsLeft());
        throw;
    } catch (const RunError&) {
        throw;
    } catch (...) {
        rethrowAsRunError(request.output, writer ? &*writer : nullptr);
    }
}

std::string completionMessage(const RunSummary& summary, const PlaylistTarget& output) {
    return base::displayText("Wrote file to " + output.name()) + completionNotes(summary);
}

std::string completionNotes(const RunSummary& summary) {
    std::string message;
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
    if (summary.pathsNotUtf8 > 0)
        message +=
            "; " + countOf(summary.pathsNotUtf8, "path is", "paths are") + " not valid UTF-8";
    if (summary.pathsWrittenWhole > 0) message += "; " + wholePathsNote(summary.pathsWrittenWhole);
    if (summary.filesUndecided > 0)
        message += "; left out " + countOf(summary.filesUndecided, "file", "files") + ": " +
                   summary.undecidedPattern + " was too complex to match";
    for (const std::string& hint : modernHints(summary)) message += "; " + hint;
    return base::displayText(message);
}

std::string wholePathsNote(std::uint64_t paths) {
    return countOf(paths, "path", "paths") + " could not be made relative and " +
           (paths == 1 ? "was" : "were") + " written whole";
}

}  // namespace tunewright
