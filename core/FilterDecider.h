// The filter step on a worker of the reads in flight (DecidingWorkers): each worker tests with a
// filter step of its own, and hands back with each decision what that file added to the step's
// counts, so that the run's thread adds them up in walk order.
#pragma once

#include <cstdint>
#include <string>

#include "DecidingWorkers.h"
#include "FilterStep.h"

namespace tunewright {

// What the files decided on the workers added to the filter step's counts.
struct FilterTally {
    std::uint64_t filesUnopenable = 0;
    std::uint64_t tagsUnreadable = 0;
    std::uint64_t yearsOnlyInDates = 0;
    std::uint64_t bareGenreNumbers = 0;

    // Adds a file's decision (FilterDecider::decide).
    void add(std::uint32_t decision);
};

class FilterDecider : public FileDecider {
  public:
    // A decision's bits: the file is accepted, and what it counts as.
    static constexpr std::uint32_t kAccepted = 1;
    static constexpr std::uint32_t kUnopenable = 2;
    static constexpr std::uint32_t kUnreadable = 4;
    static constexpr std::uint32_t kYearOnlyInDate = 8;
    static constexpr std::uint32_t kBareGenreNumber = 16;

    // Compiles the patterns as FilterStep does.
    FilterDecider(const SearchSettings& settings, FieldRule rule, bool modern)
        : step_(settings, rule, modern) {}

    // A file whose match gave up at the limits goes back to the run's thread, which counts it
    // and names the first pattern that did in walk order.
    std::uint32_t decide(const std::string& path, id3::ByteSource& bytes) override;

  private:
    FilterStep step_;
};

}  // namespace tunewright
