// The filter step of a run: reads one selected file's tag and asks the tag filter about it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "FlacTag.h"
#include "Mp4Tag.h"
#include "OggTag.h"
#include "Reader.h"
#include "SearchSettings.h"
#include "TagFilter.h"

namespace id3 {
class ByteSource;
}

namespace tunewright {

class FilterStep {
  public:
    // Compiles the patterns; throws InvalidPatternError. `rule`: how the tested fields combine.
    // `modern` (--modern): patterns ignore letter case across Unicode, the year is the first
    // four digits of the year or else of a date (ModernYear.h), and a bare genre number names
    // its genre as "(17)" does.
    explicit FilterStep(const SearchSettings& settings, FieldRule rule = FieldRule::AnyField,
                        bool modern = false);

    // The reader's labels that the tested fields need.
    id3::FilterLabels testedLabels() const { return testedLabels_; }

    // Reads the file's tag (only the values of the tested fields) and answers CompID3. A tag
    // that cannot be read is taken as no tag at all: no file's tag ends the run. Running out of
    // memory does: std::bad_alloc goes on to the caller.
    // `fetched`: the file's bytes, fetched ahead; without it, the file is opened by its path.
    bool accepts(const std::string& path, id3::ByteSource* fetched = nullptr);
    // The same for a tag the caller read with (at least) the labels of the tested fields;
    // nullptr when the file has no tag or it could not be read.
    bool acceptsTag(const id3::TagLookup* tag);

    // Selected files whose tag could not be read: malformed, past the reader's limits, data that
    // does not inflate or decode, or any other failure of the reader but running out of memory.
    std::uint64_t tagsUnreadable() const { return tagsUnreadable_; }
    // Selected files that could not be opened or read at all (the reader's FileAccessError).
    std::uint64_t filesUnopenable() const { return filesUnopenable_; }
    // Files refused because a match gave up at the limits, and the first pattern that did.
    std::uint64_t filesUndecided() const { return filesUndecided_; }
    const std::string& undecidedPattern() const { return undecidedPattern_; }

    // Without `modern`: files refused that --modern's reading of one value would have kept, one
    // count per kind. A year test that found no year where the tag has a date, and a genre test
    // that read a bare number as text; each is tested again with that value read as --modern
    // reads it (the patterns as they are).
    std::uint64_t yearsOnlyInDates() const { return yearsOnlyInDates_; }
    std::uint64_t bareGenreNumbers() const { return bareGenreNumbers_; }

  private:
    // The file's tag, from `fetched` or else from the file at `path`, read by the reader its
    // format needs (TagFormats.h); nullptr when it cannot be read (counted). It lasts until the
    // next file's.
    const id3::TagLookup* readTag(const std::string& path, id3::ByteSource* fetched);
    const id3::TagLookup* readFormat(const std::string& path, id3::ByteSource* fetched);
    // The value a tested field is tested with; nullptr when absent.
    const id3::TagValue* valueOf(const id3::TagLookup& tag, const TagFieldInfo& field);
    // After a refusal without `modern`: counts the file where --modern's reading would keep it.
    void countModernKeeps(const id3::TagLookup& tag, const Id3ValueViews& values);

    TagFilter filter_;
    bool modern_;
    id3::TagValue year_;  // the year as --modern reads it, for the file being tested
    // The tag of the file being tested, in the reader of its format.
    std::optional<id3::Reader> id3Tag_;
    std::optional<flac::FlacTag> flacTag_;
    std::optional<ogg::OggTag> oggTag_;
    std::optional<mp4::Mp4Tag> mp4Tag_;
    // The reader's labels of the tested fields: the frames of the others are only checked.
    id3::FilterLabels testedLabels_;
    std::uint64_t tagsUnreadable_ = 0;
    std::uint64_t filesUnopenable_ = 0;
    std::uint64_t filesUndecided_ = 0;
    std::string undecidedPattern_;
    std::uint64_t yearsOnlyInDates_ = 0;
    std::uint64_t bareGenreNumbers_ = 0;
};

}  // namespace tunewright
