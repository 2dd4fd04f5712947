/*
 * Turns one file's test into decision bits by comparing the filter step's counters before and
 * after it, and adds such bits up again as counts.
 */
#include "FilterDecider.h"

namespace tunewright {

void DecisionTally::add(std::uint32_t bits) {
    if (bits & decided::kUnopenable) ++filesUnopenable;
    if (bits & decided::kUnreadable) ++tagsUnreadable;
    if (bits & decided::kYearOnlyInDate) ++yearsOnlyInDates;
    if (bits & decided::kBareGenreNumber) ++bareGenreNumbers;
}

StepCounts::StepCounts(const FilterStep& step)
    : undecided_(step.filesUndecided()),
      unopenable_(step.filesUnopenable()),
      unreadable_(step.tagsUnreadable()),
      yearsOnlyInDates_(step.yearsOnlyInDates()),
      bareGenreNumbers_(step.bareGenreNumbers()) {}

std::uint32_t StepCounts::addedBits(const FilterStep& step) const {
    // Checked first and returned alone: the run's thread tests this file again and counts it then,
    // so bits sent along would count it twice.
    if (step.filesUndecided() != undecided_) return FileDecider::kInTurn;
    std::uint32_t bits = 0;
    if (step.filesUnopenable() != unopenable_) bits |= decided::kUnopenable;
    if (step.tagsUnreadable() != unreadable_) bits |= decided::kUnreadable;
    if (step.yearsOnlyInDates() != yearsOnlyInDates_) bits |= decided::kYearOnlyInDate;
    if (step.bareGenreNumbers() != bareGenreNumbers_) bits |= decided::kBareGenreNumber;
    return bits;
}

Decision FilterDecider::decide(const std::string& path, id3::ByteSource& bytes) {
    const StepCounts before(step_);
    const bool accepted = step_.accepts(path, &bytes);
    const std::uint32_t bits = before.addedBits(step_);
    Decision decision;
    // kInTurn must go out unaltered, so acceptance is added only to a real decision: an accepted
    // file with a bare genre number gives 16 | 1 = 17.
    decision.bits = bits != kInTurn && accepted ? bits | decided::kAccepted : bits;
    return decision;
}

}  // namespace tunewright
