#include "TagPrefetch.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "CachedIo.h"
#include "OtherTagEnds.h"
#include "PathParts.h"
#include "TagFileReads.h"
#include "V2Header.h"

namespace tunewright {
namespace {

// The first read of every file: the kernel reads whole pages anyway, and one page holds the
// header and most tags without pictures.
constexpr std::size_t kPageSize = 4096;
// At most this much is held in tag buffers beyond the first pages, over all files ahead; a tag
// that does not fit is read by the reader in its turn.
constexpr std::size_t kMaxTagBytesAhead = 8 * 1024 * 1024;
// After this many first reads in a row found their page in the cache, a file opened from the
// caches is read without the advice against read-ahead first: on a warm cache that advice, a
// system call a file, costs a tenth of the run. The first read that misses the cache brings the
// advice back.
constexpr unsigned kCachedReadsTrusted = 64;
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
    throughRing_ = false;
    released_ = false;
    data_ = firstPage;
    size_ = 0;
    haveLast128_ = false;
    last128Next_ = false;
}

std::unique_ptr<TagPrefetch> TagPrefetch::create() {
    std::unique_ptr<UringRing> ring = UringRing::open(kFilesAhead);
    if (!ring) return nullptr;
    return std::unique_ptr<TagPrefetch>(new TagPrefetch(std::move(ring)));
}

TagPrefetch::TagPrefetch(std::unique_ptr<UringRing> ring)
    : ring_(std::move(ring)),
      firstPages_(std::make_unique_for_overwrite<char[]>(kFilesAhead * kPageSize)) {}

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
    file.start(path, directory, firstPages_.get() + indexOf(file) * kPageSize);
    const int fd = cachedOpens_ ? openCached(atOf(directory), file.name()) : -EAGAIN;
    if (fd >= 0) {
        opened(file, fd, Pages::ProbablyCached);
    } else if (fd == -EAGAIN) {
        queueOpen(file, cachedOpens_ ? UringRing::OpenStart::InWorker
                                     : UringRing::OpenStart::InlineFirst);
    } else if (fd == -ENOSYS || fd == -EINVAL) {
        // A kernel without openat2 or RESOLVE_CACHED: the ring tries each open inline first.
        cachedOpens_ = false;
        queueOpen(file, UringRing::OpenStart::InlineFirst);
    } else {
        openFailed(fd);
    }
    if (file.step_ != FetchedFile::Step::Opening) file.directory_.reset();
    if (ring_ && ring_->queued() > 0) submit(UringRing::Wait::No);
}

// A file that cannot be opened ahead is opened again in its turn, which meets the failure again.
// Out of descriptors, though, the files held open ahead are the cause: open no more ahead, so
// that every file can be opened in its turn.
void TagPrefetch::openFailed(int error) {
    if (error == -EMFILE || error == -ENFILE) openingAhead_ = false;
}

void TagPrefetch::opened(FetchedFile& file, int fd, Pages pages) {
    file.file_ = base::FileDescriptor(fd);
    const bool advised = pages == Pages::ProbablyOnDisk || cachedFirstReads_ < kCachedReadsTrusted;
    if (advised) adviseAgainstReadAhead(file);
    readFirstPage(file, pages, advised);
}

// Only the tag is read: keep the kernel from reading ahead into the audio. Advised before the
// first read, since a read that misses the cache starts the read-ahead.
void TagPrefetch::adviseAgainstReadAhead(FetchedFile& file) {
    ::posix_fadvise(file.file_.get(), 0, 0, POSIX_FADV_RANDOM);
}

void TagPrefetch::readFirstPage(FetchedFile& file, Pages pages, bool advised) {
    if (pages == Pages::ProbablyCached) {
        const ssize_t got = readCached(file.file_.get(), file.data_, kPageSize, -1);
        if (got >= 0) {
            cachedFirstReads_ = std::min(cachedFirstReads_ + 1, kCachedReadsTrusted);
            return firstPageArrived(file, static_cast<std::size_t>(got), pages);
        }
        // A failed read is the reader's to meet, in its turn.
        if (!needsTheRing(got)) return;
        // The cache is not warm after all: what this read started reading ahead is a few pages;
        // the rest of the tag comes without read-ahead, as for every file until the cache
        // proves warm again.
        if (!advised) adviseAgainstReadAhead(file);
    }
    cachedFirstReads_ = 0;
    queueRead(file, FetchedFile::Step::ReadingFirst, file.data_, kPageSize, UringRing::kFileOffset);
}

void TagPrefetch::firstPageArrived(FetchedFile& file, std::size_t got, Pages pages) {
    file.size_ = got;
    file.step_ = FetchedFile::Step::Ended;
    if (got == 0) return;  // an empty file; a pipe's reader reads on itself
    if (const std::optional<std::uint64_t> extent = id3::tagExtent(file.bytes())) {
        fetchTag(file, *extent, pages);
        return;
    }
    // Only where the file holds no ID3v2 tag, so that the run of MP3 files asks no more.
    const std::optional<OtherTagEnd> other = otherTagEnd(file.bytes());
    if (other) {
        file.last128Next_ = other->last128Read;
        if (fetchTag(file, other->end, pages)) return;  // the last 128 bytes after the tag
        if (!other->last128Read) return;
    }
    readLast128(file, pages);
}

// A cached file's reader reads on from the file itself, which passes over what a values-only read
// does not need. A file that waits for the disk gets its tag fetched, up to the most the reader
// reads at once, while other files wait too; the reader reads the rest of a larger tag from the
// file itself. A first read that did not fill the page met the end of the file. Whether a read
// of the rest was started.
bool TagPrefetch::fetchTag(FetchedFile& file, std::uint64_t tagEnd, Pages pages) {
    const std::size_t end = std::min<std::uint64_t>(tagEnd, id3::kTagWindow);
    if (pages != Pages::ProbablyOnDisk || end <= file.size_ || file.size_ != kPageSize)
        return false;
    return readRestOfTag(file, end);
}

bool TagPrefetch::readRestOfTag(FetchedFile& file, std::size_t tagEnd) {
    if (tagBytesAhead_ + tagEnd > kMaxTagBytesAhead) return false;
    file.tagBuffer_ = std::make_unique_for_overwrite<char[]>(tagEnd);
    file.tagBufferSize_ = tagEnd;
    tagBytesAhead_ += tagEnd;
    std::memcpy(file.tagBuffer_.get(), file.data_, file.size_);
    file.data_ = file.tagBuffer_.get();
    queueRead(file, FetchedFile::Step::ReadingRest, file.data_ + file.size_, tagEnd - file.size_,
              UringRing::kFileOffset);
    return true;
}

// ID3v1 is the last 128 bytes of a regular file; whatever else the reader finds out itself. The
// file's size comes through the ring too where the file waited for it: on a network share,
// asking for it is a round trip of its own.
void TagPrefetch::readLast128(FetchedFile& file, Pages pages) {
    if (pages == Pages::ProbablyOnDisk && ring_ && ring_->offersStatx()) return queueStatx(file);
    struct stat info;
    if (::fstat(file.file_.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    readLast128Of(file, static_cast<std::uint64_t>(info.st_size), pages);
}

void TagPrefetch::sized(FetchedFile& file, int result) {
    if (result < 0 ||
        (file.statx_.stx_mask & (STATX_TYPE | STATX_SIZE)) != (STATX_TYPE | STATX_SIZE) ||
        !S_ISREG(file.statx_.stx_mode))
        return;
    readLast128Of(file, file.statx_.stx_size, Pages::ProbablyOnDisk);
}

void TagPrefetch::readLast128Of(FetchedFile& file, std::uint64_t fileSize, Pages pages) {
    if (fileSize < 128) return;
    if (fileSize <= file.size_) {
        std::memcpy(file.last128_.data(), file.data_ + fileSize - 128, 128);
        file.haveLast128_ = true;
        return;
    }
    if (pages == Pages::ProbablyCached) {
        const ssize_t got = readCached(file.file_.get(), file.last128_.data(), 128,
                                       static_cast<off_t>(fileSize - 128));
        file.haveLast128_ = got == 128;
        if (!needsTheRing(got)) return;
    }
    queueRead(file, FetchedFile::Step::ReadingLast128, file.last128_.data(), 128, fileSize - 128);
}

// An operation of the ring has ended with `result`.
void TagPrefetch::ended(FetchedFile& file, FetchedFile::Step step, int result) {
    file.step_ = FetchedFile::Step::Ended;
    switch (step) {
        case FetchedFile::Step::Opening:
            file.directory_.reset();
            if (result >= 0)
                opened(file, result, Pages::ProbablyOnDisk);
            else
                openFailed(result);
            break;
        case FetchedFile::Step::ReadingFirst:
            if (result >= 0)
                firstPageArrived(file, static_cast<std::size_t>(result), Pages::ProbablyOnDisk);
            break;
        case FetchedFile::Step::ReadingRest:
            if (result > 0) file.size_ += static_cast<std::size_t>(result);
            if (file.last128Next_) readLast128(file, Pages::ProbablyOnDisk);
            break;
        case FetchedFile::Step::Sizing:
            sized(file, result);
            break;
        case FetchedFile::Step::ReadingLast128:
            file.haveLast128_ = result == 128;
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

void TagPrefetch::queueOpen(FetchedFile& file, UringRing::OpenStart start) {
    if (!canQueue(file)) return;
    file.step_ = FetchedFile::Step::Opening;
    file.throughRing_ = true;
    ++inFlight_;
    try {
        ring_->queueOpen(atOf(file.directory_), file.name(), start, indexOf(file));
    } catch (const RingError&) {
        giveUpRing();
    }
}

void TagPrefetch::queueStatx(FetchedFile& file) {
    if (!canQueue(file)) return;
    file.step_ = FetchedFile::Step::Sizing;
    file.throughRing_ = true;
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
    file.throughRing_ = true;
    ++inFlight_;
    try {
        ring_->queueRead(file.file_.get(), buffer, static_cast<unsigned>(length), offset,
                         indexOf(file));
    } catch (const RingError&) {
        giveUpRing();
    }
}

void TagPrefetch::takeCompletions() {
    std::array<UringRing::Completion, kCompletionBatch> done;
    while (ring_) {
        const std::size_t n = ring_->reap(done.data(), done.size());
        if (n == 0) break;
        for (std::size_t i = 0; i < n; ++i) {
            --inFlight_;
            FetchedFile& file = slots_[done[i].tag];
            ended(file, file.step_, done[i].result);
            if (!ring_) return;  // given up: the files left are read in their turn
        }
    }
    if (ring_ && ring_->queued() > 0) submit(UringRing::Wait::No);
}

void TagPrefetch::submit(UringRing::Wait wait) {
    try {
        ring_->submit(wait);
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
    if (submitted_) (void)firstPages_.release();
    inFlight_ = 0;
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
        if (file.throughRing_) ++filesThroughRing_;
    }
    file.file_.close();
    file.directory_.reset();
    if (file.tagBuffer_) {
        tagBytesAhead_ -= file.tagBufferSize_;
        file.tagBuffer_.reset();
    }
    head_ = (head_ + 1) % kFilesAhead;
    --count_;
}

}  // namespace tunewright
