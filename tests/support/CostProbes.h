// What the code under test costs, measured from inside the test program: the memory it asks of
// operator new and the read(2) calls it makes; and memory that runs out, on request. The program's
// operator new and read() are replaced to count (CostProbes.cpp); outside a probe they only pass
// on.
#pragma once

#include <cstddef>

namespace tunewright::test {

// Memory asked of operator new while the probe lives: the largest single request, and the most
// held at once beyond what was held when the probe began.
class AllocationProbe {
  public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t largest() const;
    std::size_t peak() const;
};

// While it lives, every request to operator new of at least `from` bytes fails with
// std::bad_alloc, as it would once memory runs out.
class FailingAllocations {
  public:
    explicit FailingAllocations(std::size_t from);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

// The read(2) calls made while the counter lives.
class ReadCounter {
  public:
    ReadCounter();
    std::size_t calls() const;

  private:
    std::size_t start_;
};

}  // namespace tunewright::test
