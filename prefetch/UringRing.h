// Linux's io_uring: a submission queue and a completion queue shared with the kernel, owned for
// the ring's lifetime. It offers the operations a run needs: open a file, read from one, ask its
// size, and close it, so that one system call hands the kernel the work of many files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

struct io_uring;
struct statx;
struct io_uring_sqe;

namespace tunewright {

// The kernel refused io_uring_enter, e.g. a seccomp filter that lets a ring be set up but not
// used. Nothing queued since the last successful submit was submitted.
class RingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class UringRing {
  public:
    // The offset of a read that reads from the file's own offset and moves it on, as read(2).
    static constexpr std::uint64_t kFileOffset = ~std::uint64_t{0};
    // The tag of the operations whose end nobody waits for: an advice, a close.
    static constexpr std::uint64_t kUntracked = ~std::uint64_t{0};

    // Whether a read may wait for the disk, or ends at once with -EAGAIN where the pages are not
    // cached (RWF_NOWAIT).
    enum class ReadWait { ForDisk, CachedOnly };
    // Whether submit() also waits until at least one operation has ended.
    enum class Wait { No, ForOne };

    struct Completion {
        std::uint64_t tag;  // as queued
        int result;         // what the system call would return: a count, a descriptor, -errno
    };

    // A ring with room for `entries` operations in flight, as many of which may wait in the
    // kernel's workers at once (an open or a read on a network share does), or null where the
    // kernel offers no usable io_uring: too old, turned off (kernel.io_uring_disabled), refused
    // by a seccomp filter, or lacking one of the two operations.
    static std::unique_ptr<UringRing> open(unsigned entries);
    ~UringRing();
    UringRing(const UringRing&) = delete;
    UringRing& operator=(const UringRing&) = delete;

    // Queues an open of `name`, relative to the open directory `directoryFd` (or AT_FDCWD), for
    // reading, with the flags the tag reader opens with (id3::kTagOpenFlags). The kernel tries it
    // at once, from its caches, and hands it to a worker only where the lookup needs the disk.
    // `name` and the directory must stay valid until the open has ended.
    void queueOpen(int directoryFd, const char* name, std::uint64_t tag);
    // Whether the kernel offers statx through the ring (queueStatx).
    bool offersStatx() const { return offersStatx_; }
    // Queues a statx of the open file `fd` (its type and size) into `out`, which must stay
    // valid until it has ended. It takes what the kernel holds since the file was opened
    // (AT_STATX_DONT_SYNC): a network share's client asks its server again for nothing newer than
    // the open brought, at a round trip a file.
    void queueStatx(int fd, struct statx* out, std::uint64_t tag);
    // Queues a read of up to `length` bytes into `buffer`, which must stay valid until the read
    // has ended; at `offset`, or at the file's own offset (kFileOffset).
    void queueRead(int fd, char* buffer, unsigned length, std::uint64_t offset, std::uint64_t tag,
                   ReadWait wait = ReadWait::ForDisk);
    // Queues the advice of random access (POSIX_FADV_RANDOM: no read-ahead into the audio) and,
    // after it whatever its result, a read at the file's own offset as queueRead. Two
    // operations end: the advice with kUntracked, the read with `tag`. Where the kernel offers
    // no advice through the ring, it is given at once. Returns the operations queued.
    unsigned queueAdvisedRead(int fd, char* buffer, unsigned length, std::uint64_t tag,
                              ReadWait wait);
    // Whether the kernel closes files through the ring (queueClose).
    bool offersClose() const { return offersClose_; }
    // Queues the close of `fd`, which the ring owns from now on; it ends with kUntracked.
    void queueClose(int fd);

    // Hands the queued operations to the kernel, and waits as asked. Throws RingError.
    void submit(Wait wait);
    // Takes up to `max` ended operations, without waiting; returns how many.
    std::size_t reap(Completion* out, std::size_t max);
    // Operations queued and not yet submitted.
    unsigned queued() const;

  private:
    struct Offers {
        bool statx;
        bool fadvise;
        bool close;
    };

    UringRing(std::unique_ptr<io_uring> ring, Offers offers);
    io_uring_sqe* nextEntry();

    std::unique_ptr<io_uring> ring_;
    bool offersStatx_;
    bool offersFadvise_;
    bool offersClose_;
};

}  // namespace tunewright
