#include "CostProbes.h"

// The replacement operators below pair malloc with free; GCC cannot see that they replace the
// global ones and would warn at every delete in this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// The program runs its tests on one thread.
struct Allocations {
    bool probing = false;
    std::size_t held = 0;  // bytes held through operator new, all the time
    std::size_t heldAtStart = 0;
    std::size_t largest = 0;
    std::size_t peak = 0;
    std::size_t failFrom = SIZE_MAX;  // requests this large fail
};
Allocations allocations;

std::size_t readCalls = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (size >= allocations.failFrom) throw std::bad_alloc();
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    allocations.held += malloc_usable_size(p);
    if (allocations.probing) {
        allocations.largest = std::max(allocations.largest, size);
        allocations.peak = std::max(allocations.peak, allocations.held - allocations.heldAtStart);
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    allocations.held -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

// Every read(2) of the program goes through here, the reader's own included.
extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    ++readCalls;
    return ::syscall(SYS_read, fd, buffer, count);
}

namespace tunewright::test {

AllocationProbe::AllocationProbe() {
    allocations.heldAtStart = allocations.held;
    allocations.largest = 0;
    allocations.peak = 0;
    allocations.probing = true;
}

AllocationProbe::~AllocationProbe() {
    allocations.probing = false;
}

std::size_t AllocationProbe::largest() const {
    return allocations.largest;
}

std::size_t AllocationProbe::peak() const {
    return allocations.peak;
}

FailingAllocations::FailingAllocations(std::size_t from) {
    allocations.failFrom = from;
}

FailingAllocations::~FailingAllocations() {
    allocations.failFrom = SIZE_MAX;
}

ReadCounter::ReadCounter() : start_(readCalls) {}

std::size_t ReadCounter::calls() const {
    return readCalls - start_;
}

}  // namespace tunewright::test
