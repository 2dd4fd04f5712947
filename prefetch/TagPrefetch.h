// Fetches the tag bytes of the files a filtered run selects ahead of their turn, up to
// kFilesAhead files at a time, in the run's one thread: a file whose pages are cached is opened
// and its first page read at once with non-blocking calls; a file that needs the disk is opened
// and its tag read through io_uring, up to the most the reader reads at once (id3::kTagWindow),
// so that the disk serves many files at once. The run takes the files back in the order it added
// them and reads each tag from the fetched bytes, then from the open file.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    // Hands over the open file.
    base::FileDescriptor releaseDescriptor();

  private:
    friend class TagPrefetch;
    enum class Step { Opening, ReadingFirst, ReadingRest, Sizing, ReadingLast128, Ended };

    void start(const std::string& path, const SharedDirectory& directory, char* firstPage);
    // The name to open relative to directory_: the path's last component, or the whole path.
    const char* name() const { return path_.c_str() + nameAt_; }

    std::string path_;
    std::size_t nameAt_ = 0;
    SharedDirectory directory_;  // held while the file is being opened
    base::FileDescriptor file_;
    Step step_ = Step::Ended;
    bool throughRing_ = false;  // waited for io_uring
    bool released_ = false;     // handed over to be read
    char* data_ = nullptr;      // the first page, or tagBuffer_
    std::size_t size_ = 0;
    std::unique_ptr<char[]> tagBuffer_;  // for a tag longer than the first page
    std::size_t tagBufferSize_ = 0;
    std::array<char, 128> last128_;
    bool haveLast128_ = false;
    bool last128Next_ = false;  // the last 128 bytes are fetched once the rest of the tag is in
    struct statx statx_;        // where the file's type and size arrive from the ring
};

class TagPrefetch {
  public:
    static constexpr std::size_t kFilesAhead = 128;

    // Null where io_uring cannot be used: the run then reads each tag in its turn.
    static std::unique_ptr<TagPrefetch> create();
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

    // Opens no more files ahead: every file added from now on is read in its turn.
    void stopOpeningAhead() { openingAhead_ = false; }

    // Files handed over with their bytes fetched ahead so far, and of these the ones that had
    // to wait for io_uring.
    std::uint64_t filesFetched() const { return filesFetched_; }
    std::uint64_t filesThroughRing() const { return filesThroughRing_; }

  private:
    // How the next read of a file is tried: its pages are probably cached (the file opened from
    // the caches), so a non-blocking read comes first; or they are not, and the ring reads.
    enum class Pages { ProbablyCached, ProbablyOnDisk };

    explicit TagPrefetch(std::unique_ptr<UringRing> ring);

    // The steps of one file's fetch.
    void opened(FetchedFile& file, int fd, Pages pages);
    void openFailed(int error);
    void adviseAgainstReadAhead(FetchedFile& file);
    void readFirstPage(FetchedFile& file, Pages pages, bool advised);
    void firstPageArrived(FetchedFile& file, std::size_t got, Pages pages);
    bool fetchTag(FetchedFile& file, std::uint64_t tagEnd, Pages pages);
    bool readRestOfTag(FetchedFile& file, std::size_t tagEnd);
    void readLast128(FetchedFile& file, Pages pages);
    void sized(FetchedFile& file, int result);
    void readLast128Of(FetchedFile& file, std::uint64_t fileSize, Pages pages);
    void ended(FetchedFile& file, FetchedFile::Step step, int result);

    bool canQueue(FetchedFile& file);
    void queueOpen(FetchedFile& file, UringRing::OpenStart start);
    void queueStatx(FetchedFile& file);
    void queueRead(FetchedFile& file, FetchedFile::Step step, char* buffer, std::size_t length,
                   std::uint64_t offset);
    std::size_t indexOf(const FetchedFile& file) const { return &file - slots_.data(); }
    void takeCompletions();
    void submit(UringRing::Wait wait);
    void giveUpRing();

    std::unique_ptr<UringRing> ring_;
    std::unique_ptr<char[]> firstPages_;  // one page per slot
    std::array<FetchedFile, kFilesAhead> slots_;
    std::size_t head_ = 0;           // the oldest file's slot
    std::size_t count_ = 0;          // files added and not yet popped
    unsigned inFlight_ = 0;          // operations queued or submitted, not yet ended
    bool submitted_ = false;         // the kernel has taken operations: its writes may be pending
    bool draining_ = false;          // going away: waiting for the operations in flight only
    bool cachedOpens_ = true;        // the kernel offers openat2 with RESOLVE_CACHED
    bool openingAhead_ = true;       // false once the process ran out of descriptors
    unsigned cachedFirstReads_ = 0;  // first reads in a row that found their page cached
    std::size_t tagBytesAhead_ = 0;  // bytes held in tag buffers
    std::uint64_t filesFetched_ = 0;
    std::uint64_t filesThroughRing_ = 0;
};

}  // namespace tunewright
