// Fetches the tag bytes of the files a filtered run selects ahead of their turn, up to
// kFilesAhead files at a time, in the run's one thread, through io_uring: each file is opened and
// its first page read, and closed once read. Where the caches hold the files the kernel does
// this at once, and one system call serves many files; a file whose first page is not cached
// waits for the disk, and gets its tag fetched up to the most the reader reads at once
// (id3::kTagWindow), so that the disk serves many files at once. The run takes the files back in
// the order it added them and reads each tag from the fetched bytes, then from the open file.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FileDescriptor.h"
#include "FileVisitor.h"
#include "UringRing.h"

namespace tunewright {

// One selected file, fetched ahead: its first bytes (the first page, or the tag of a file that
// waited for the disk, up to id3::kTagWindow: an ID3v2 tag, FLAC's metadata, an Ogg file's
// comment header or an MP4 file's "moov" where it comes first), its last 128 bytes where they
// may hold the ID3v1 tag, and the file, still open.
class FetchedFile {
  public:
    FetchedFile() = default;
    FetchedFile(const FetchedFile&) = delete;
    FetchedFile& operator=(const FetchedFile&) = delete;

    const std::string& path() const { return path_; }
    // False when the file could not be opened ahead: read it by its path, in its turn.
    bool opened() const { return static_cast<bool>(file_); }
    // The file's first bytes; its offset is at their end.
    std::string_view bytes() const { return {data_, size_}; }
    // The file's last 128 bytes, or null where they were not fetched.
    const std::array<char, 128>* last128() const { return haveLast128_ ? &last128_ : nullptr; }
    // The file's size where it was fetched with the bytes.
    std::optional<std::uint64_t> fileBytes() const { return fileBytes_; }
    // Bytes from the middle of the audio, and their offset in the file; empty where none were
    // fetched.
    std::string_view middle() const { return {middle_, middleSize_}; }
    std::uint64_t middleAt() const { return middleAt_; }
    // Hands over the open file.
    base::FileDescriptor releaseDescriptor();

  private:
    friend class TagPrefetch;
    enum class Step {
        Opening,
        ReadingCached,  // the first page, where it is cached
        ReadingFirst,   // the first page, from the disk
        ReadingRest,
        Sizing,
        ReadingLast128,
        ReadingMiddle,
        Ended
    };

    void start(const std::string& path, const SharedDirectory& directory, char* firstPage);
    // The name to open relative to directory_: the path's last component, or the whole path.
    const char* name() const { return path_.c_str() + nameAt_; }

    std::string path_;
    std::size_t nameAt_ = 0;
    SharedDirectory directory_;  // held while the file is being opened
    base::FileDescriptor file_;
    Step step_ = Step::Ended;
    bool waitedForDisk_ = false;  // waited for the disk
    bool released_ = false;       // handed over to be read
    char* data_ = nullptr;        // the first page, or tagBuffer_
    std::size_t size_ = 0;
    std::unique_ptr<char[]> tagBuffer_;  // for a tag longer than the first page
    std::size_t tagBufferSize_ = 0;
    std::array<char, 128> last128_;
    bool haveLast128_ = false;
    bool hasId3v2_ = false;
    bool otherFormat_ = false;      // FLAC, Ogg or MP4, whose reader tells the length itself
    bool last128Next_ = false;      // the last 128 bytes are fetched once the rest of the tag is in
    std::uint64_t audioStart_ = 0;  // where the ID3v2 tag ends
    std::optional<std::uint64_t> fileBytes_;
    char* middle_ = nullptr;
    std::size_t middleSize_ = 0;
    std::uint64_t middleAt_ = 0;
    struct statx statx_;  // where the file's type and size arrive from the ring
};

// What a run that reads the audio's length reads of it: the first bytes after the tag, and
// one stretch in the middle of the audio (after the first frame, which lies in those first
// bytes, and clear of the last 128 bytes). Every file gets its size and the middle stretch
// fetched with its tag, and a file that waits for the disk the first bytes too (a cached file's
// reader reads on from the file). None for a run that reads no length.
struct AudioBytes {
    std::size_t head = 0;
    std::size_t middle = 0;
};

class TagPrefetch {
  public:
    static constexpr std::size_t kFilesAhead = 128;
    // At most this much is held in tag buffers beyond the first pages, over all files ahead,
    // unless told otherwise; a tag that does not fit is read by the reader in its turn.
    static constexpr std::size_t kMaxTagBytesAhead = 8 * 1024 * 1024;

    // How each file's first page is read: from the caches where they hold it, else waiting for
    // the disk; or always as from the disk, which a cold cache does.
    enum class FirstReads { CachedFirst, FromDisk };

    // Null where io_uring cannot be used: the run then reads each tag in its turn.
    // `maxTagBytesAhead`: the tag buffers' budget, shared out where several fetch at once.
    static std::unique_ptr<TagPrefetch> create(FirstReads firstReads = FirstReads::CachedFirst,
                                               AudioBytes audio = {},
                                               std::size_t maxTagBytesAhead = kMaxTagBytesAhead);
    // Waits for the reads in flight, since the kernel writes into this object's buffers.
    ~TagPrefetch();
    TagPrefetch(const TagPrefetch&) = delete;
    TagPrefetch& operator=(const TagPrefetch&) = delete;

    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kFilesAhead; }

    // Starts fetching the next file; not when full(). `directory`: the directory the walk
    // listed it from, kept while the file is opened relative to it (its name is the path's last
    // component); null: the file is opened by its path.
    void add(const std::string& path, const SharedDirectory& directory);
    // Whether the oldest file's fetch has ended; takes what the kernel has finished, without
    // waiting.
    bool frontReady();
    // The oldest file, once its fetch has ended (waits for it).
    FetchedFile& front();
    // Done with the oldest file: its descriptor, unless released, is closed.
    void pop();
    // Closes a file handed over: through the ring, with the next operations handed to the
    // kernel, where it can.
    void close(base::FileDescriptor file);

    // Opens no more files ahead: every file added from now on is read in its turn.
    void stopOpeningAhead() { openingAhead_ = false; }
    // False once the process ran out of descriptors, or stopOpeningAhead was called.
    bool opensAhead() const { return openingAhead_; }
    // Hands the kernel the closes queued, and waits for them; whether there were any.
    bool closeNow();

    // Files handed over with their bytes fetched ahead so far, and of these the ones that had
    // to wait for the disk.
    std::uint64_t filesFetched() const { return filesFetched_; }
    std::uint64_t filesFromDisk() const { return filesFromDisk_; }

  private:
    // How the next read of a file is tried: its pages are probably cached (the file opened from
    // the caches), so a non-blocking read comes first; or they are not, and the ring reads.
    enum class Pages { ProbablyCached, ProbablyOnDisk };

    TagPrefetch(std::unique_ptr<UringRing> ring, FirstReads firstReads, AudioBytes audio,
                std::size_t maxTagBytesAhead);

    // The steps of one file's fetch.
    void opened(FetchedFile& file, int fd);
    void openFailed(int error);
    void cachedReadEnded(FetchedFile& file, int result);
    void firstPageArrived(FetchedFile& file, std::size_t got, Pages pages);
    bool fetchTag(FetchedFile& file, std::uint64_t tagEnd, Pages pages);
    bool readRestOfTag(FetchedFile& file, std::size_t tagEnd);
    void sizeForAudio(FetchedFile& file);
    void sizeFile(FetchedFile& file);
    void readMiddle(FetchedFile& file);
    void sized(FetchedFile& file, int result);
    void readLast128Of(FetchedFile& file, std::uint64_t fileSize);
    void ended(FetchedFile& file, FetchedFile::Step step, int result);

    bool canQueue(FetchedFile& file);
    void queueOpen(FetchedFile& file);
    void queueStatx(FetchedFile& file);
    void queueRead(FetchedFile& file, FetchedFile::Step step, char* buffer, std::size_t length,
                   std::uint64_t offset);
    std::size_t indexOf(const FetchedFile& file) const { return &file - slots_.data(); }
    void takeCompletions();
    void submit(UringRing::Wait wait);
    void giveUpRing();

    std::unique_ptr<UringRing> ring_;
    FirstReads firstReads_;
    AudioBytes audio_;
    std::size_t maxTagBytesAhead_;
    std::size_t middleBytes_;             // fetched around where the middle stretch will be read
    std::unique_ptr<char[]> middles_;     // middleBytes_ per slot, where they are fetched
    std::size_t firstReadBytes_;          // the first read of each file, from its start
    std::unique_ptr<char[]> firstPages_;  // firstReadBytes_ per slot
    std::array<FetchedFile, kFilesAhead> slots_;
    std::size_t head_ = 0;           // the oldest file's slot
    std::size_t count_ = 0;          // files added and not yet popped
    unsigned inFlight_ = 0;          // operations queued or submitted, not yet ended
    unsigned closesQueued_ = 0;      // closes queued, not yet handed to the kernel
    bool submitted_ = false;         // the kernel has taken operations: its writes may be pending
    bool draining_ = false;          // going away: waiting for the operations in flight only
    bool openingAhead_ = true;       // false once the process ran out of descriptors
    std::size_t tagBytesAhead_ = 0;  // bytes held in tag buffers
    std::uint64_t filesFetched_ = 0;
    std::uint64_t filesFromDisk_ = 0;
};

}  // namespace tunewright
