// The filter step on a worker of the reads in flight (DecidingWorkers): each worker tests with a
// filter step of its own, and hands back with each decision what that file added to the step's
// counts, so that the run's thread adds them up in walk order.
#pragma once

#include <cstdint>
#include <string>

#include "DecidingWorkers.h"
#include "FilterStep.h"

namespace tunewright {

// A decision's bits, of FilterDecider and TrackDecider: the file is accepted, and what it counts
// as.
namespace decided {
inline constexpr std::uint32_t kAccepted = 1;
inline constexpr std::uint32_t kUnopenable = 2;
inline constexpr std::uint32_t kUnreadable = 4;
inline constexpr std::uint32_t kYearOnlyInDate = 8;
inline constexpr std::uint32_t kBareGenreNumber = 16;
}  // namespace decided

// What the files decided on the workers added to the counts of the run's steps.
struct DecisionTally {
    std::uint64_t filesUnopenable = 0;
    std::uint64_t tagsUnreadable = 0;
    std::uint64_t yearsOnlyInDates = 0;
    std::uint64_t bareGenreNumbers = 0;

    // Adds a file's decision's bits.
    void add(std::uint32_t bits);
};

// A filter step's counts before a file is tested, to tell what that file added to them. The step
// counts each at most once a file.
class StepCounts {
  public:
    explicit StepCounts(const FilterStep& step);
    // What the step counted since, as a decision's bits; FileDecider::kInTurn where the file's
    // match gave up at the limits.
    std::uint32_t addedBits(const FilterStep& step) const;

  private:
    std::uint64_t undecided_;
    std::uint64_t unopenable_;
    std::uint64_t unreadable_;
    std::uint64_t yearsOnlyInDates_;
    std::uint64_t bareGenreNumbers_;
};

class FilterDecider : public FileDecider {
  public:
    // Compiles the patterns as FilterStep does.
    FilterDecider(const SearchSettings& settings, FieldRule rule, bool modern)
        : step_(settings, rule, modern) {}

    // A file whose match gave up at the limits goes back to the run's thread, which counts it
    // and names the first pattern that did in walk order.
    Decision decide(const std::string& path, id3::ByteSource& bytes) override;

  private:
    FilterStep step_;
};

}  // namespace tunewright
