#include "FilterDecider.h"

namespace tunewright {

void FilterTally::add(std::uint32_t decision) {
    if (decision & FilterDecider::kUnopenable) ++filesUnopenable;
    if (decision & FilterDecider::kUnreadable) ++tagsUnreadable;
    if (decision & FilterDecider::kYearOnlyInDate) ++yearsOnlyInDates;
    if (decision & FilterDecider::kBareGenreNumber) ++bareGenreNumbers;
}

// The step counts each of these at most once a file.
std::uint32_t FilterDecider::decide(const std::string& path, id3::ByteSource& bytes) {
    const std::uint64_t undecided = step_.filesUndecided();
    const std::uint64_t unopenable = step_.filesUnopenable();
    const std::uint64_t unreadable = step_.tagsUnreadable();
    const std::uint64_t yearsOnlyInDates = step_.yearsOnlyInDates();
    const std::uint64_t bareGenreNumbers = step_.bareGenreNumbers();
    std::uint32_t decision = step_.accepts(path, &bytes) ? kAccepted : 0;
    if (step_.filesUndecided() != undecided) return kInTurn;
    if (step_.filesUnopenable() != unopenable) decision |= kUnopenable;
    if (step_.tagsUnreadable() != unreadable) decision |= kUnreadable;
    if (step_.yearsOnlyInDates() != yearsOnlyInDates) decision |= kYearOnlyInDate;
    if (step_.bareGenreNumbers() != bareGenreNumbers) decision |= kBareGenreNumber;
    return decision;
}

}  // namespace tunewright
