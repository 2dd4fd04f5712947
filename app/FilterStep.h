// The filter step of a run: reads one selected file's tag and asks the tag filter about it.
#pragma once

#include <cstdint>
#include <string>

#include "SearchSettings.h"
#include "TagFilter.h"

namespace id3 {
class ByteSource;
}

namespace tunewright {

class FilterStep {
  public:
    // Compiles the patterns; throws InvalidPatternError.
    explicit FilterStep(const SearchSettings& settings);

    // Reads the file's tag (only the values of tested fields) and answers CompID3. A tag that
    // cannot be read is taken as no tag at all. `fetched`: the file's bytes, fetched ahead;
    // without it, the file is opened by its path.
    bool accepts(const std::string& path, id3::ByteSource* fetched = nullptr);

    std::uint64_t tagsUnreadable() const { return tagsUnreadable_; }
    // Files refused because a match gave up at the limits, and the first pattern that did.
    std::uint64_t filesUndecided() const { return filesUndecided_; }
    const std::string& undecidedPattern() const { return undecidedPattern_; }

  private:
    void readValues(const std::string& path, id3::ByteSource* fetched);

    TagFilter filter_;
    Id3Values values_;
    std::uint64_t tagsUnreadable_ = 0;
    std::uint64_t filesUndecided_ = 0;
    std::string undecidedPattern_;
};

}  // namespace tunewright
