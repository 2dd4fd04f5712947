// The selected files' tags read and decided on a few threads at once, each with reads in flight
// of its own (TagPrefetch), and handed on strictly in walk order with what was decided. The run's
// thread walks, hands the selected files out in batches, one worker after the other, and takes
// the decisions back batch by batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FileVisitor.h"
#include "PrefetchingVisitor.h"
#include "TagPrefetch.h"

namespace id3 {
class ByteSource;
}

namespace tunewright {

// What a worker found out of a file beyond its decision's bits, for the run's thread to take over.
class DecisionDetail {
  public:
    virtual ~DecisionDetail() = default;
};

// What a worker decided of a file: the decider's bits, and what else it found, if anything.
struct Decision {
    std::uint32_t bits = 0;
    std::unique_ptr<DecisionDetail> detail;
};

// What one worker does with each file it fetched; used by that worker's thread only.
class FileDecider {
  public:
    // The bits that hand a file back, to be decided in its turn by the run's own thread.
    static constexpr std::uint32_t kInTurn = ~std::uint32_t{0};

    virtual ~FileDecider() = default;
    // Decides the file from its fetched bytes; the decision comes back with the file, in walk
    // order.
    virtual Decision decide(const std::string& path, id3::ByteSource& bytes) = 0;
};

// Receives the files in walk order: a selected file a worker decided, with its decision, or as
// FileInTurnVisitor does, one to decide in its turn.
class DecidedFileVisitor : public FileInTurnVisitor {
  public:
    virtual void decidedFileVisited(const std::string& path, const Decision& decision) = 0;
};

class DecidingWorkers : public FileVisitor {
  public:
    // Selected files handed to a worker at a time.
    static constexpr std::size_t kBatchFiles = 32;

    // One worker for each decider, each with its own ring; null where io_uring cannot be used.
    // `audio`: what each file's fetch takes of the audio, as TagPrefetch's.
    static std::unique_ptr<DecidingWorkers> create(
        std::vector<std::unique_ptr<FileDecider>> deciders, DecidedFileVisitor& next,
        TagPrefetch::FirstReads firstReads, AudioBytes audio = {});
    // Stops the workers, whatever they still hold, and waits for them.
    ~DecidingWorkers() override;
    DecidingWorkers(const DecidingWorkers&) = delete;
    DecidingWorkers& operator=(const DecidingWorkers&) = delete;

    void filesListed(std::uint64_t count) override { next_.filesListed(count); }
    void fileListed(const std::string& path, const SharedDirectory& directory) override;
    void folderUnreadable(const std::string& path, int error) override;
    void newPlaylistListed(const std::string& path) override;
    // Passes on the files waiting, has every worker close what it holds, and opens no more
    // ahead.
    bool giveBackDescriptors() override;
    // Passes on the files still waiting; call when the walks are done. A worker's failure
    // (running out of memory) is thrown here or from the visits, in its turn.
    void finish();

    // As TagPrefetch's, over all workers, for the batches passed on.
    std::uint64_t filesFetched() const { return filesFetched_; }
    std::uint64_t filesFromDisk() const { return filesFromDisk_; }

  private:
    struct Batch;
    class Worker;

    DecidingWorkers(std::vector<std::unique_ptr<Worker>> workers, DecidedFileVisitor& next);
    // The count of other files after the last selected file still waiting, which the file
    // visited now follows.
    std::uint64_t& othersAfterLast();
    void send();
    void passReady();
    void passOldest();
    bool stopOpeningAhead();
    // Whether selected files visited wait to be passed on.
    bool anyWaiting() const;

    std::vector<std::unique_ptr<Worker>> workers_;
    DecidedFileVisitor& next_;
    std::size_t nextWorker_ = 0;
    std::unique_ptr<Batch> building_;  // the selected files not yet handed out
    // The batches handed out, oldest first, with the worker each went to.
    struct Sent {
        std::unique_ptr<Batch> batch;
        Worker* worker;
    };
    std::deque<Sent> sent_;
    bool openingAhead_ = true;
    std::uint64_t filesFetched_ = 0;
    std::uint64_t filesFromDisk_ = 0;
};

}  // namespace tunewright
