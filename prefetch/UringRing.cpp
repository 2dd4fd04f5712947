#include "UringRing.h"

#include <fcntl.h>
#include <liburing.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "TagFileReads.h"

namespace tunewright {
namespace {

bool offers(io_uring& ring, std::initializer_list<int> operations) {
    io_uring_probe* probe = io_uring_get_probe_ring(&ring);
    if (!probe) return false;
    bool offered = true;
    for (int operation : operations) offered &= io_uring_opcode_supported(probe, operation) != 0;
    io_uring_free_probe(probe);
    return offered;
}

// ThreadSanitizer cannot see a close the kernel does for the ring: a descriptor's number that
// another thread then gets for a file of its own would look like a race. Its builds close
// files with close(2).
#ifdef __SANITIZE_THREAD__
constexpr bool kCheckedForRaces = true;
#else
constexpr bool kCheckedForRaces = false;
#endif

}  // namespace

std::unique_ptr<UringRing> UringRing::open(unsigned entries) {
    auto ring = std::make_unique<io_uring>();
    io_uring_params params{};
    if (io_uring_queue_init_params(entries, ring.get(), &params) < 0) return nullptr;
    // Reads at the file's own offset (kFileOffset) came with the same kernel as the two
    // operations; without them the ring is of no use.
    if ((params.features & IORING_FEAT_RW_CUR_POS) == 0 ||
        !offers(*ring, {IORING_OP_OPENAT, IORING_OP_READ})) {
        io_uring_queue_exit(ring.get());
        return nullptr;
    }
    // The kernel's default of 4 workers a CPU would cap the opens in flight below the entries;
    // a kernel without the call keeps its default.
    unsigned workers[2] = {entries, entries};  // bounded (files), unbounded (pipes, sockets)
    (void)io_uring_register_iowq_max_workers(ring.get(), workers);
    const Offers offered{offers(*ring, {IORING_OP_STATX}), offers(*ring, {IORING_OP_FADVISE}),
                         offers(*ring, {IORING_OP_CLOSE}) && !kCheckedForRaces};
    return std::unique_ptr<UringRing>(new UringRing(std::move(ring), offered));
}

UringRing::UringRing(std::unique_ptr<io_uring> ring, Offers offers)
    : ring_(std::move(ring)),
      offersStatx_(offers.statx),
      offersFadvise_(offers.fadvise),
      offersClose_(offers.close) {}

UringRing::~UringRing() {
    io_uring_queue_exit(ring_.get());
}

io_uring_sqe* UringRing::nextEntry() {
    io_uring_sqe* sqe = io_uring_get_sqe(ring_.get());
    if (!sqe) {
        submit(Wait::No);
        sqe = io_uring_get_sqe(ring_.get());
        if (!sqe) throw RingError("io_uring: no room in the submission queue");
    }
    return sqe;
}

void UringRing::queueOpen(int directoryFd, const char* name, std::uint64_t tag) {
    io_uring_sqe* sqe = nextEntry();
    io_uring_prep_openat(sqe, directoryFd, name, id3::kTagOpenFlags, 0);
    io_uring_sqe_set_data64(sqe, tag);
}

void UringRing::queueStatx(int fd, struct statx* out, std::uint64_t tag) {
    io_uring_sqe* sqe = nextEntry();
    io_uring_prep_statx(sqe, fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE,
                        out);
    io_uring_sqe_set_data64(sqe, tag);
}

void UringRing::queueRead(int fd, char* buffer, unsigned length, std::uint64_t offset,
                          std::uint64_t tag, ReadWait wait) {
    io_uring_sqe* sqe = nextEntry();
    io_uring_prep_read(sqe, fd, buffer, length, offset);
    if (wait == ReadWait::CachedOnly) sqe->rw_flags = RWF_NOWAIT;
    io_uring_sqe_set_data64(sqe, tag);
}

unsigned UringRing::queueAdvisedRead(int fd, char* buffer, unsigned length, std::uint64_t tag,
                                     ReadWait wait) {
    if (!offersFadvise_) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
        queueRead(fd, buffer, length, kFileOffset, tag, wait);
        return 1;
    }
    // Both entries are taken before either is filled, so that a full queue cannot submit the
    // advice without the read linked to it.
    if (io_uring_sq_space_left(ring_.get()) < 2) submit(Wait::No);
    io_uring_sqe* advice = nextEntry();
    io_uring_prep_fadvise(advice, fd, 0, 0, POSIX_FADV_RANDOM);
    advice->flags |= IOSQE_IO_HARDLINK;  // the read follows even where the advice fails
    io_uring_sqe_set_data64(advice, kUntracked);
    queueRead(fd, buffer, length, kFileOffset, tag, wait);
    return 2;
}

void UringRing::queueClose(int fd) {
    io_uring_sqe* sqe = nextEntry();
    io_uring_prep_close(sqe, fd);
    io_uring_sqe_set_data64(sqe, kUntracked);
}

void UringRing::submit(Wait wait) {
    for (;;) {
        const int result = wait == Wait::ForOne ? io_uring_submit_and_wait(ring_.get(), 1)
                                                : io_uring_submit(ring_.get());
        // EAGAIN, EBUSY: the kernel is short of room for completions; the caller reaps and
        // comes back.
        if (result >= 0 || result == -EAGAIN || result == -EBUSY) return;
        if (result != -EINTR)
            throw RingError(std::string("io_uring_enter: ") + std::strerror(-result));
    }
}

unsigned UringRing::queued() const {
    return io_uring_sq_ready(ring_.get());
}

std::size_t UringRing::reap(Completion* out, std::size_t max) {
    std::size_t n = 0;
    io_uring_cqe* cqe;
    while (n < max && io_uring_peek_cqe(ring_.get(), &cqe) == 0) {
        out[n++] = {io_uring_cqe_get_data64(cqe), cqe->res};
        io_uring_cqe_seen(ring_.get(), cqe);
    }
    return n;
}

}  // namespace tunewright
