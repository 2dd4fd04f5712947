#include "TagPrefetch.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "OtherTagEnds.h"
#include "PathParts.h"
#include "TagFileReads.h"
#include "V2Header.h"

namespace tunewright {
namespace {

// The first read of every file: the kernel reads whole pages anyway, and one page holds the
// header and most tags without pictures.
constexpr std::size_t kPageSize = 4096;
// Where the run reads the audio's length, the first read takes the audio's first bytes too
// after most tags: on a network share, every request counts. Two pages, not more: every page read
// costs the kernel a page of its cache, which made a cold run a sixth slower with four, for one
// request in twelve files fewer on a share.
constexpr std::size_t kPagesWithAudio = 2;
// Operations handed to the kernel at a time where the caches hold the files, unless a file's turn
// waits for them.
constexpr unsigned kSubmitBatch = 32;
// Completions taken from the ring at a time.
constexpr std::size_t kCompletionBatch = 32;

}  // namespace

base::FileDescriptor FetchedFile::releaseDescriptor() {
    released_ = true;
    return std::move(file_);
}

void FetchedFile::start(const std::string& path, const SharedDirectory& directory,
                        char* firstPage) {
    path_.assign(path);
    nameAt_ = directory ? path.size() - base::lastComponentOf(path).size() : 0;
    directory_ = directory;
    file_.close();
    step_ = Step::Ended;
    waitedForDisk_ = false;
    released_ = false;
    data_ = firstPage;
    size_ = 0;
    haveLast128_ = false;
    hasId3v2_ = false;
    otherFormat_ = false;
    last128Next_ = false;
    audioStart_ = 0;
    fileBytes_.reset();
    middle_ = nullptr;
    middleSize_ = 0;
}

std::unique_ptr<TagPrefetch> TagPrefetch::create(FirstReads firstReads, AudioBytes audio,
                                                 std::size_t maxTagBytesAhead) {
    std::unique_ptr<UringRing> ring = UringRing::open(kFilesAhead);
    if (!ring) return nullptr;
    return std::unique_ptr<TagPrefetch>(
        new TagPrefetch(std::move(ring), firstReads, audio, maxTagBytesAhead));
}

// The middle stretch begins half the audio after the first frame: as that frame lies anywhere in
// the head, the stretch lies within half a head of the middle of what follows the tag.
TagPrefetch::TagPrefetch(std::unique_ptr<UringRing> ring, FirstReads firstReads, AudioBytes audio,
                         std::size_t maxTagBytesAhead)
    : ring_(std::move(ring)),
      firstReads_(firstReads),
      audio_(audio),
      maxTagBytesAhead_(maxTagBytesAhead),
      middleBytes_(audio.middle > 0 ? audio.middle + audio.head / 2 + 1 : 0),
      middles_(middleBytes_ > 0 ? std::make_unique_for_overwrite<char[]>(kFilesAhead * middleBytes_)
                                : nullptr),
      firstReadBytes_(audio.head > 0 ? kPagesWithAudio * kPageSize : kPageSize),
      firstPages_(std::make_unique_for_overwrite<char[]>(kFilesAhead * firstReadBytes_)) {}

TagPrefetch::~TagPrefetch() {
    draining_ = true;  // no operation is started from here on
    try {
        while (inFlight_ > 0 && ring_) {
            submit(UringRing::Wait::ForOne);
            takeCompletions();
        }
    } catch (...) {
        giveUpRing();
    }
}

void TagPrefetch::add(const std::string& path, const SharedDirectory& directory) {
    FetchedFile& file = slots_[(head_ + count_) % kFilesAhead];
    ++count_;
    if (!ring_ || !openingAhead_) {  // every file is read in its turn from now on
        file.start(path, nullptr, nullptr);
        return;
    }
    file.start(path, directory, firstPages_.get() + indexOf(file) * firstReadBytes_);
    queueOpen(file);
    if (file.step_ != FetchedFile::Step::Opening) file.directory_.reset();
    takeCompletions();
}

// A file that cannot be opened ahead is opened again in its turn, which meets the failure again.
// Out of descriptors, though, the files held open ahead are the cause: open no more ahead, so
// that every file can be opened in its turn.
void TagPrefetch::openFailed(int error) {
    if (error == -EMFILE || error == -ENFILE) openingAhead_ = false;
}

// Only the tag is read: the advice keeps the kernel from reading ahead into the audio, given
// before the first read since a read that misses the cache starts the read-ahead. The first read
// takes the page only where it is cached; where it is not, it is read again, waiting for the
// disk, and the file is known to wait for it.
void TagPrefetch::opened(FetchedFile& file, int fd) {
    file.file_ = base::FileDescriptor(fd);
    if (!canQueue(file)) return;
    const bool fromDisk = firstReads_ == FirstReads::FromDisk;
    file.step_ = fromDisk ? FetchedFile::Step::ReadingFirst : FetchedFile::Step::ReadingCached;
    file.waitedForDisk_ = fromDisk;
    try {
        inFlight_ += ring_->queueAdvisedRead(
            file.file_.get(), file.data_, firstReadBytes_, indexOf(file),
            fromDisk ? UringRing::ReadWait::ForDisk : UringRing::ReadWait::CachedOnly);
    } catch (const RingError&) {
        giveUpRing();
    }
}

void TagPrefetch::cachedReadEnded(FetchedFile& file, int result) {
    if (result >= 0)
        return firstPageArrived(file, static_cast<std::size_t>(result), Pages::ProbablyCached);
    // A failed read is the reader's to meet, in its turn.
    if (result != -EAGAIN && result != -EOPNOTSUPP) return;
    file.waitedForDisk_ = true;  // waits for the disk
    queueRead(file, FetchedFile::Step::ReadingFirst, file.data_, firstReadBytes_,
              UringRing::kFileOffset);
}

void TagPrefetch::firstPageArrived(FetchedFile& file, std::size_t got, Pages pages) {
    file.size_ = got;
    file.step_ = FetchedFile::Step::Ended;
    if (got == 0) return;  // an empty file; a pipe's reader reads on itself
    if (const std::optional<std::uint64_t> extent = id3::tagExtent(file.bytes())) {
        // Where the run reads the audio's length, the audio's first bytes after the tag come
        // with it, then the file's size.
        file.hasId3v2_ = true;
        file.audioStart_ = *extent;
        if (fetchTag(file, *extent + audio_.head, pages)) return;
        return sizeForAudio(file);
    }
    // Only where the file holds no ID3v2 tag, so that the run of MP3 files asks no more.
    const std::optional<OtherTagEnd> other = otherTagEnd(file.bytes());
    if (other) {
        file.otherFormat_ = true;
        file.last128Next_ = other->last128Read;
        if (fetchTag(file, other->end, pages)) return;  // the last 128 bytes after the tag
        if (!other->last128Read) return;
    }
    sizeFile(file);
}

// A cached file's reader reads on from the file itself, which passes over what a values-only read
// does not need. A file that waits for the disk gets its tag fetched, up to the most the reader
// reads at once, while other files wait too; the reader reads the rest of a larger tag from the
// file itself. A first read that did not fill its bytes met the end of the file. Whether a read
// of the rest was started.
bool TagPrefetch::fetchTag(FetchedFile& file, std::uint64_t tagEnd, Pages pages) {
    const std::size_t end = std::min<std::uint64_t>(tagEnd, id3::kTagWindow);
    if (pages != Pages::ProbablyOnDisk || end <= file.size_ || file.size_ != firstReadBytes_)
        return false;
    return readRestOfTag(file, end);
}

// The size the audio's length is reckoned from, through the ring with the tag's reads: for an
// MPEG file with an ID3v2 tag (a file without one asks it for the last 128 bytes).
void TagPrefetch::sizeForAudio(FetchedFile& file) {
    if (audio_.head > 0 && file.hasId3v2_) sizeFile(file);
}

// The stretch is read where the length needs it: without a frame count in the first frame.
// Fetched for every MPEG file, it costs a little of the disk's bandwidth, not a round trip of its
// own in the file's turn, and where the caches hold it, less than a system call in its turn.
void TagPrefetch::readMiddle(FetchedFile& file) {
    if (!middles_ || file.otherFormat_ || !file.fileBytes_) return;
    const std::uint64_t reserved = file.audioStart_ + audio_.head + audio_.middle + 128;
    if (*file.fileBytes_ <= reserved) return;  // the whole audio is in the head, or nearly
    const std::uint64_t audioBytes = *file.fileBytes_ - 128 - file.audioStart_;
    file.middle_ = middles_.get() + indexOf(file) * middleBytes_;
    file.middleAt_ = file.audioStart_ + (audioBytes - audio_.middle) / 2;
    queueRead(file, FetchedFile::Step::ReadingMiddle, file.middle_, middleBytes_, file.middleAt_);
}

bool TagPrefetch::readRestOfTag(FetchedFile& file, std::size_t tagEnd) {
    if (tagBytesAhead_ + tagEnd > maxTagBytesAhead_) return false;
    file.tagBuffer_ = std::make_unique_for_overwrite<char[]>(tagEnd);
    file.tagBufferSize_ = tagEnd;
    tagBytesAhead_ += tagEnd;
    std::memcpy(file.tagBuffer_.get(), file.data_, file.size_);
    file.data_ = file.tagBuffer_.get();
    queueRead(file, FetchedFile::Step::ReadingRest, file.data_ + file.size_, tagEnd - file.size_,
              UringRing::kFileOffset);
    return true;
}

// The file's size, which tells where ID3v1 would be (the last 128 bytes of a regular file) and
// how long the audio is. A file that waited for the disk is asked through the ring, with the
// other files' operations. Any other is asked at once, as the ring would ask it (from what the
// kernel holds since the open): the ring hands every statx to a kernel worker thread, which costs
// more than the call.
void TagPrefetch::sizeFile(FetchedFile& file) {
    if (file.waitedForDisk_ && ring_ && ring_->offersStatx()) return queueStatx(file);
    const int result = ::statx(file.file_.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC,
                               STATX_TYPE | STATX_SIZE, &file.statx_);
    sized(file, result == 0 ? 0 : -errno);
}

void TagPrefetch::sized(FetchedFile& file, int result) {
    if (result < 0 ||
        (file.statx_.stx_mask & (STATX_TYPE | STATX_SIZE)) != (STATX_TYPE | STATX_SIZE) ||
        !S_ISREG(file.statx_.stx_mode))
        return;
    file.fileBytes_ = file.statx_.stx_size;
    if (!file.hasId3v2_) readLast128Of(file, file.statx_.stx_size);
    if (file.step_ == FetchedFile::Step::Ended) readMiddle(file);
}

void TagPrefetch::readLast128Of(FetchedFile& file, std::uint64_t fileSize) {
    if (fileSize < 128) return;
    if (fileSize <= file.size_) {
        std::memcpy(file.last128_.data(), file.data_ + fileSize - 128, 128);
        file.haveLast128_ = true;
        return;
    }
    queueRead(file, FetchedFile::Step::ReadingLast128, file.last128_.data(), 128, fileSize - 128);
}

// A close queued and never handed over, where the ring is given up, leaves its file open until
// the process ends: which of the queued operations the kernel took is not known, and a second
// close could close a file opened since under the same number.
void TagPrefetch::close(base::FileDescriptor file) {
    if (!file || !ring_ || draining_ || !ring_->offersClose()) return;
    try {
        ring_->queueClose(file.get());
        (void)file.release();  // the ring's now
        ++inFlight_;
        ++closesQueued_;
    } catch (const RingError&) {
        giveUpRing();
    }
}

// An operation of the ring has ended with `result`.
void TagPrefetch::ended(FetchedFile& file, FetchedFile::Step step, int result) {
    file.step_ = FetchedFile::Step::Ended;
    switch (step) {
        case FetchedFile::Step::Opening:
            file.directory_.reset();
            if (result >= 0)
                opened(file, result);
            else
                openFailed(result);
            break;
        case FetchedFile::Step::ReadingCached:
            cachedReadEnded(file, result);
            break;
        case FetchedFile::Step::ReadingFirst:
            if (result >= 0)
                firstPageArrived(file, static_cast<std::size_t>(result), Pages::ProbablyOnDisk);
            break;
        case FetchedFile::Step::ReadingRest:
            if (result > 0) file.size_ += static_cast<std::size_t>(result);
            if (file.last128Next_)
                sizeFile(file);
            else
                sizeForAudio(file);
            break;
        case FetchedFile::Step::Sizing:
            sized(file, result);
            break;
        case FetchedFile::Step::ReadingLast128:
            file.haveLast128_ = result == 128;
            readMiddle(file);
            break;
        case FetchedFile::Step::ReadingMiddle:
            if (result > 0) file.middleSize_ = static_cast<std::size_t>(result);
            break;
        case FetchedFile::Step::Ended:
            break;
    }
}

// Whether an operation of the ring can be started for the file; where it cannot, the file is read
// in its turn.
bool TagPrefetch::canQueue(FetchedFile& file) {
    if (ring_ && !draining_) return true;
    file.file_.close();
    file.step_ = FetchedFile::Step::Ended;
    return false;
}

void TagPrefetch::queueOpen(FetchedFile& file) {
    if (!canQueue(file)) return;
    file.step_ = FetchedFile::Step::Opening;
    ++inFlight_;
    try {
        ring_->queueOpen(atOf(file.directory_), file.name(), indexOf(file));
    } catch (const RingError&) {
        giveUpRing();
    }
}

void TagPrefetch::queueStatx(FetchedFile& file) {
    if (!canQueue(file)) return;
    file.step_ = FetchedFile::Step::Sizing;
    ++inFlight_;
    try {
        ring_->queueStatx(file.file_.get(), &file.statx_, indexOf(file));
    } catch (const RingError&) {
        giveUpRing();
    }
}

void TagPrefetch::queueRead(FetchedFile& file, FetchedFile::Step step, char* buffer,
                            std::size_t length, std::uint64_t offset) {
    if (!canQueue(file)) return;
    file.step_ = step;
    ++inFlight_;
    try {
        ring_->queueRead(file.file_.get(), buffer, static_cast<unsigned>(length), offset,
                         indexOf(file));
    } catch (const RingError&) {
        giveUpRing();
    }
}

// Takes what the kernel has finished, starting each file's next step, and hands the kernel the
// steps started: the kernel does at once what its caches hold, so that one system call serves
// the opens, reads and closes of many files.
void TagPrefetch::takeCompletions() {
    std::array<UringRing::Completion, kCompletionBatch> done;
    while (ring_) {
        const std::size_t n = ring_->reap(done.data(), done.size());
        for (std::size_t i = 0; i < n; ++i) {
            --inFlight_;
            if (done[i].tag == UringRing::kUntracked) continue;  // an advice or a close
            FetchedFile& file = slots_[done[i].tag];
            ended(file, file.step_, done[i].result);
            if (!ring_) return;  // given up: the files left are read in their turn
        }
        if (n == done.size()) continue;
        // While the kernel works on operations (files that wait for the disk), what is queued
        // goes at once, so that no file waits for others to be queued; where everything ended
        // at once (the caches held the files), operations go in batches.
        const unsigned queued = ring_->queued();
        if (queued == 0 || (queued < kSubmitBatch && inFlight_ == queued)) break;
        submit(UringRing::Wait::No);
    }
}

bool TagPrefetch::closeNow() {
    if (closesQueued_ == 0 || !ring_) return false;
    // A close ends as soon as the kernel takes it: waiting for completions waits for them.
    while (ring_ && ring_->queued() > 0) submit(UringRing::Wait::ForOne);
    takeCompletions();
    return true;
}

void TagPrefetch::submit(UringRing::Wait wait) {
    try {
        ring_->submit(wait);
        closesQueued_ = 0;
        submitted_ = true;
    } catch (const RingError&) {
        giveUpRing();
    }
}

// The ring cannot be used (the kernel refused io_uring_enter): every file still waiting for it
// is read in its turn instead. Whatever the kernel took already may still write into the
// buffers and move the files' offsets, so the buffers are left to it, never freed.
void TagPrefetch::giveUpRing() {
    for (FetchedFile& file : slots_) {
        if (file.step_ == FetchedFile::Step::Ended) continue;
        file.step_ = FetchedFile::Step::Ended;
        file.file_.close();
        if (submitted_) (void)file.tagBuffer_.release();
    }
    if (submitted_) {
        (void)firstPages_.release();
        (void)middles_.release();
    }
    inFlight_ = 0;
    closesQueued_ = 0;
    ring_.reset();
}

bool TagPrefetch::frontReady() {
    takeCompletions();
    return slots_[head_].step_ == FetchedFile::Step::Ended;
}

FetchedFile& TagPrefetch::front() {
    FetchedFile& file = slots_[head_];
    while (file.step_ != FetchedFile::Step::Ended && ring_ && inFlight_ > 0) {
        submit(UringRing::Wait::ForOne);
        takeCompletions();
    }
    return file;
}

void TagPrefetch::pop() {
    FetchedFile& file = slots_[head_];
    if (file.released_) {
        ++filesFetched_;
        if (file.waitedForDisk_) ++filesFromDisk_;
    }
    close(std::move(file.file_));
    file.directory_.reset();
    if (file.tagBuffer_) {
        tagBytesAhead_ -= file.tagBufferSize_;
        file.tagBuffer_.reset();
    }
    head_ = (head_ + 1) % kFilesAhead;
    --count_;
}

}  // namespace tunewright
