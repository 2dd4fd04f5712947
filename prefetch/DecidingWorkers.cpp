#include "DecidingWorkers.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "FrontSource.h"

namespace tunewright {
namespace {

// Batches handed out and not yet passed on, for each worker: enough to keep its reads in flight
// full (TagPrefetch::kFilesAhead) while the run's thread passes on the oldest.
constexpr std::size_t kBatchesAheadPerWorker =
    2 * TagPrefetch::kFilesAhead / DecidingWorkers::kBatchFiles;

}  // namespace

// Selected files handed to one worker. The worker writes the decisions, and `done` once they are
// all in; from then on only the run's thread touches the batch.
struct DecidingWorkers::Batch {
    struct File {
        std::string path;
        SharedDirectory directory;
    };
    std::vector<File> files;
    std::vector<std::uint64_t> othersAfter;  // the run's thread's: files visited after each
    std::vector<Decision> decisions;
    // A batch of no files that asks the worker to close what it holds and open no more ahead.
    bool givesBack = false;
    bool closed = false;  // whether it closed anything
    // The worker ran out of descriptors: it opens no more ahead.
    bool outOfDescriptors = false;
    // Files fetched ahead and of these from the disk, in this batch.
    std::uint64_t fetched = 0;
    std::uint64_t fromDisk = 0;
    bool done = false;  // guarded by the worker's mutex
};

// One thread with its own reads in flight and decider. It adds the files of its batches to the
// reads in flight in order, and decides them in the same order as their fetches end.
class DecidingWorkers::Worker {
  public:
    Worker(std::unique_ptr<TagPrefetch> prefetch, std::unique_ptr<FileDecider> decider)
        : prefetch_(std::move(prefetch)), decider_(std::move(decider)) {}
    ~Worker() { stop(); }

    void start() {
        thread_ = std::thread([this] { run(); });
    }
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    void hand(Batch* batch) {
        {
            std::lock_guard lock(mutex_);
            inbox_.push_back(batch);
        }
        work_.notify_one();
    }
    // Whether the batch is done, without waiting; throws the worker's failure.
    bool isDone(const Batch& batch) {
        std::lock_guard lock(mutex_);
        throwFailure();
        return batch.done;
    }
    void waitFor(const Batch& batch) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return batch.done || failure_; });
        throwFailure();
    }

  private:
    void throwFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }
    void run();
    bool takeWork();
    bool workWaiting();
    void addFiles();
    void decideFront();
    void endFinishedBatches();

    std::unique_ptr<TagPrefetch> prefetch_;
    std::unique_ptr<FileDecider> decider_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable work_;  // a batch handed in, or stopping
    std::condition_variable done_;  // a batch done, or a failure
    std::deque<Batch*> inbox_;
    bool stopping_ = false;
    std::exception_ptr failure_;
    // The worker thread's own: its batches in order, and the next file to add to the reads in
    // flight (in the batch at addBatch_ of active_), and the next one to decide (in the oldest).
    std::deque<Batch*> active_;
    std::size_t addBatch_ = 0;
    std::size_t addFile_ = 0;
    std::size_t decideFile_ = 0;
    std::uint64_t fetchedBefore_ = 0;
    std::uint64_t fromDiskBefore_ = 0;
};

// Adds files while there is room, decides those whose fetch has ended, and waits for the oldest
// only where nothing else can be done: the reads in flight are full, or every file handed in is
// added.
void DecidingWorkers::Worker::run() {
    try {
        while (takeWork()) {
            addFiles();
            endFinishedBatches();
            if (prefetch_->empty()) continue;
            if (prefetch_->frontReady()) {
                while (!prefetch_->empty() && prefetch_->frontReady()) decideFront();
                continue;
            }
            if (!prefetch_->full() && workWaiting()) continue;
            decideFront();
        }
    } catch (...) {
        {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
        }
        done_.notify_all();
    }
}

bool DecidingWorkers::Worker::workWaiting() {
    std::lock_guard lock(mutex_);
    return !inbox_.empty() || stopping_;
}

// Takes the batches handed in; waits for one where nothing is left to do. False once stopping.
bool DecidingWorkers::Worker::takeWork() {
    const bool idle = active_.empty() && prefetch_->empty();
    if (idle) prefetch_->closeNow();  // the files decided last are closed before waiting
    std::unique_lock lock(mutex_);
    if (idle) work_.wait(lock, [&] { return !inbox_.empty() || stopping_; });
    if (stopping_) return false;
    active_.insert(active_.end(), inbox_.begin(), inbox_.end());
    inbox_.clear();
    return true;
}

void DecidingWorkers::Worker::addFiles() {
    while (addBatch_ < active_.size()) {
        Batch& batch = *active_[addBatch_];
        if (addFile_ == batch.files.size()) {
            ++addBatch_;
            addFile_ = 0;
            continue;
        }
        if (prefetch_->full()) return;
        Batch::File& file = batch.files[addFile_++];
        prefetch_->add(file.path, file.directory);
        file.directory.reset();  // held by the reads in flight while the file is opened
    }
}

// Decides the oldest file added, waiting for its fetch.
void DecidingWorkers::Worker::decideFront() {
    Batch& batch = *active_.front();
    passFront(*prefetch_, [&](const std::string& path, id3::ByteSource* source) {
        Decision& decision = batch.decisions[decideFile_++];
        if (source)
            decision = decider_->decide(path, *source);
        else
            decision.bits = FileDecider::kInTurn;
    });
    endFinishedBatches();
}

// Hands back the oldest batches whose files are all decided; a batch that gives back closes
// what the reads in flight hold.
void DecidingWorkers::Worker::endFinishedBatches() {
    while (!active_.empty() && addBatch_ > 0 && decideFile_ == active_.front()->files.size()) {
        Batch& batch = *active_.front();
        if (batch.givesBack) {
            prefetch_->stopOpeningAhead();
            batch.closed = prefetch_->closeNow();
        }
        batch.outOfDescriptors = !prefetch_->opensAhead();
        batch.fetched = prefetch_->filesFetched() - fetchedBefore_;
        batch.fromDisk = prefetch_->filesFromDisk() - fromDiskBefore_;
        fetchedBefore_ = prefetch_->filesFetched();
        fromDiskBefore_ = prefetch_->filesFromDisk();
        active_.pop_front();
        --addBatch_;
        decideFile_ = 0;
        {
            std::lock_guard lock(mutex_);
            batch.done = true;
        }
        done_.notify_one();
    }
}

std::unique_ptr<DecidingWorkers> DecidingWorkers::create(
    std::vector<std::unique_ptr<FileDecider>> deciders, DecidedFileVisitor& next,
    TagPrefetch::FirstReads firstReads, AudioBytes audio) {
    std::vector<std::unique_ptr<Worker>> workers;
    for (std::unique_ptr<FileDecider>& decider : deciders) {
        // The workers share one budget of tag bytes: a run holds no more with more workers.
        std::unique_ptr<TagPrefetch> prefetch = TagPrefetch::create(
            firstReads, audio, TagPrefetch::kMaxTagBytesAhead / deciders.size());
        if (!prefetch) return nullptr;
        workers.push_back(std::make_unique<Worker>(std::move(prefetch), std::move(decider)));
    }
    for (std::unique_ptr<Worker>& worker : workers) worker->start();
    return std::unique_ptr<DecidingWorkers>(new DecidingWorkers(std::move(workers), next));
}

DecidingWorkers::DecidingWorkers(std::vector<std::unique_ptr<Worker>> workers,
                                 DecidedFileVisitor& next)
    : workers_(std::move(workers)), next_(next), building_(std::make_unique<Batch>()) {}

// The workers stop before the batches they may still hold go.
DecidingWorkers::~DecidingWorkers() {
    for (std::unique_ptr<Worker>& worker : workers_) worker->stop();
}

void DecidingWorkers::fileListed(const std::string& path, const SharedDirectory& directory) {
    if (!next_.selects(path)) {
        if (!anyWaiting())
            next_.otherFileVisited();
        else
            ++othersAfterLast();
        return;
    }
    // A file not opened ahead is opened by its path: its folder is not held for it.
    building_->files.push_back({path, openingAhead_ ? directory : nullptr});
    building_->othersAfter.push_back(0);
    if (building_->files.size() == kBatchFiles) send();
}

bool DecidingWorkers::anyWaiting() const {
    return !building_->files.empty() || !sent_.empty();
}

std::uint64_t& DecidingWorkers::othersAfterLast() {
    if (!building_->othersAfter.empty()) return building_->othersAfter.back();
    return sent_.back().batch->othersAfter.back();
}

void DecidingWorkers::folderUnreadable(const std::string& path, int error) {
    next_.folderUnreadable(path, error);
}

void DecidingWorkers::newPlaylistListed(const std::string& path) {
    finish();  // the files before it, in their turn: it comes once a run
    next_.newPlaylistListed(path);
}

bool DecidingWorkers::giveBackDescriptors() {
    const bool filesWaited = anyWaiting();
    finish();
    return stopOpeningAhead() || filesWaited;
}

// Has every worker, once done with the batches it holds, close what it holds and open no more
// ahead; whether any closed anything.
bool DecidingWorkers::stopOpeningAhead() {
    openingAhead_ = false;
    for (Batch::File& file : building_->files) file.directory.reset();
    bool closed = false;
    for (std::unique_ptr<Worker>& worker : workers_) {
        auto batch = std::make_unique<Batch>();
        batch->givesBack = true;
        worker->hand(batch.get());
        worker->waitFor(*batch);
        closed |= batch->closed;
    }
    return closed;
}

void DecidingWorkers::finish() {
    if (!building_->files.empty()) send();
    while (!sent_.empty()) passOldest();
}

// Hands the batch being built to the next worker, passes on what is done, and waits for the
// oldest batch while too many are out.
void DecidingWorkers::send() {
    Worker& worker = *workers_[nextWorker_];
    nextWorker_ = (nextWorker_ + 1) % workers_.size();
    std::unique_ptr<Batch> batch = std::exchange(building_, std::make_unique<Batch>());
    batch->decisions.resize(batch->files.size());
    worker.hand(batch.get());
    sent_.push_back({std::move(batch), &worker});
    passReady();
    while (sent_.size() > kBatchesAheadPerWorker * workers_.size()) passOldest();
}

void DecidingWorkers::passReady() {
    while (!sent_.empty() && sent_.front().worker->isDone(*sent_.front().batch)) passOldest();
}

// Passes on the oldest batch's files, waiting for its worker, each followed by the other files
// visited after it.
void DecidingWorkers::passOldest() {
    Sent oldest = std::move(sent_.front());
    sent_.pop_front();
    oldest.worker->waitFor(*oldest.batch);
    Batch& batch = *oldest.batch;
    // The files one worker could not open ahead are opened in their turn: the others' files
    // ahead must not hold the descriptors they need.
    if (batch.outOfDescriptors && openingAhead_) stopOpeningAhead();
    filesFetched_ += batch.fetched;
    filesFromDisk_ += batch.fromDisk;
    for (std::size_t i = 0; i < batch.files.size(); ++i) {
        const std::string& path = batch.files[i].path;
        if (batch.decisions[i].bits == FileDecider::kInTurn)
            next_.selectedFileVisited(path, nullptr);
        else
            next_.decidedFileVisited(path, batch.decisions[i]);
        for (std::uint64_t n = batch.othersAfter[i]; n > 0; --n) next_.otherFileVisited();
    }
}

}  // namespace tunewright
