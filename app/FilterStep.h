// The filter step of a run: reads one selected file's tag and asks the tag filter about it.
#pragma once

#include <cstdint>
#include <string>

#include "SearchSettings.h"
#include "TagFilter.h"

namespace tunewright {

class FilterStep {
  public:
    // Compiles the patterns; throws InvalidPatternError.
    explicit FilterStep(const SearchSettings& settings);

    // Reads the file's tag (only the values of tested fields) and answers CompID3. A tag that
    // cannot be read, or a file that cannot be opened, is taken as no tag at all.
    bool accepts(const std::string& path);

    // Files whose tag could not be read: malformed, or not decodable.
    std::uint64_t tagsUnreadable() const { return tagsUnreadable_; }
    // Files that could not be opened or read at all (gone, no permission, ...).
    std::uint64_t filesUnopenable() const { return filesUnopenable_; }
    // Files refused because a match gave up at the limits, and the first pattern that did.
    std::uint64_t filesUndecided() const { return filesUndecided_; }
    const std::string& undecidedPattern() const { return undecidedPattern_; }

  private:
    void readValues(const std::string& path);

    TagFilter filter_;
    Id3Values values_;
    std::uint64_t tagsUnreadable_ = 0;
    std::uint64_t filesUnopenable_ = 0;
    std::uint64_t filesUndecided_ = 0;
    std::string undecidedPattern_;
};

}  // namespace tunewright
