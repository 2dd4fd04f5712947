// The tag tests of a run: every pattern compiled once, and the test CompID3 that decides whether
// a file's five tag values admit it to the playlist.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "GenreNames.h"
#include "PrefixPattern.h"
#include "SearchSettings.h"
#include "TagFields.h"
#include "TagValue.h"

namespace tunewright {

// The five tag values in the order album, performer, title, year, genre; absent where the tag
// has none.
using Id3Values = std::array<std::optional<id3::TagValue>, kTagFieldCount>;
// The same values where a reader holds them, without a copy; nullptr where absent.
using Id3ValueViews = std::array<const id3::TagValue*, kTagFieldCount>;

class TagFilter {
  public:
    // Compiles every pattern of every tested field (a field whose comparison is not empty).
    // Throws InvalidPatternError for the first pattern that is not a valid expression.
    // `rule`: how passes() combines the fields. `letterCase`: which letters' case the patterns
    // ignore. `bare`: how a genre that is a bare number is named.
    explicit TagFilter(const SearchSettings& settings, FieldRule rule = FieldRule::AnyField,
                       LetterCase letterCase = LetterCase::Ascii,
                       id3::BareNumbers bare = id3::BareNumbers::AsText);

    bool isTested(TagField field) const;

    // True when at least one test of a tested field passes. A pattern matches a value when it
    // matches a prefix of it, ignoring the case of ASCII letters; a byte string is matched as
    // ISO-8859-1 text, and a list when any of its strings matches. Per pattern:
    //   "Equals": passes when the pattern matches; "Is Not": passes when it does not;
    //   any other comparison: passes.
    // Album, artist, title and year fail when the value is absent; genre tests the genre name
    // (GenreNames), "None" when absent. A match that gives up at the match limits passes
    // neither "Equals" nor "Is Not".
    bool CompID3(const Id3Values& values);
    bool CompID3(const Id3ValueViews& values);
    // Under FieldRule::EveryField: true when every tested field has a test that passes (as
    // CompID3 decides a test). A field that is tested but absent fails, as in CompID3.
    bool everyFieldPasses(const Id3ValueViews& values);
    // The answer under the filter's rule: CompID3 or everyFieldPasses.
    bool passes(const Id3ValueViews& values);
    // The same with bare genre numbers named as `bare` says, not as the filter's own setting
    // does: what the answer would be were they read otherwise.
    bool passes(const Id3ValueViews& values, id3::BareNumbers bare);

    // After CompID3: a pattern whose match gave up at the limits, as "Artist pattern '(a+)+b'";
    // empty when every match it tried was decided.
    const std::string& undecidedPattern() const { return undecided_ ? *undecided_ : kNoPattern; }

  private:
    enum class Comparison { Equals, IsNot, Other };

    struct PatternTest {
        PrefixPattern pattern;
        std::string description;  // "Artist pattern '(a+)+b'"
    };

    struct FieldTest {
        TagField field;
        Comparison comparison;
        std::vector<PatternTest> patterns;  // never empty: a pattern string holds at least one
    };

    void addField(const TagFieldInfo& field, const SearchSettings& settings);
    void collectSubjects(const id3::TagValue& value);
    void collectGenreNames(const id3::TagValue* value, id3::BareNumbers bare);
    // Collects the field's strings as the tests see them; false when an album, artist, title or
    // year is absent (every test of the field fails).
    bool collectField(const FieldTest& test, const id3::TagValue* value, id3::BareNumbers bare);
    bool anyFieldPasses(const Id3ValueViews& values, id3::BareNumbers bare);
    bool everyFieldPasses(const Id3ValueViews& values, id3::BareNumbers bare);
    // Frees the widened copies a very long byte string left, so that one file's value does not
    // stay in memory for the rest of the run.
    void releaseLargeScratch();
    bool anyTestPasses(const FieldTest& test);
    MatchResult matchSubjects(const PrefixPattern& pattern);

    static const std::string kNoPattern;

    FieldRule rule_;
    LetterCase letterCase_;
    id3::BareNumbers bare_;
    std::vector<FieldTest> tests_;  // the tested fields, in field order
    id3::GenreNames genres_;
    MatchScratch scratch_;
    // The strings of the field being tested, as code points: views of the texts, or of byte
    // strings widened into widened_, whose buffers are reused from file to file (unless large).
    std::vector<std::u32string_view> subjects_;
    std::vector<std::u32string> widened_;
    const std::string* undecided_ = nullptr;
};

}  // namespace tunewright
