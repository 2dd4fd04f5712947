/*
 * Compiles the settings into one test per compared field, then judges a file's values against
 * them. For each test the field's value is first spread into `subjects_`, the strings to match,
 * and the patterns are then run over those. The field rule decides whether one passing field is
 * enough or all must pass. Subjects, text buffers and match scratch are reused between calls, so
 * one filter cannot serve two threads at once.
 */
#include "TagFilter.h"

#include "RunErrors.h"
#include "SemicolonList.h"
#include "Utf8.h"

namespace tunewright {
const std::string TagFilter::kNoPattern;

TagFilter::TagFilter(const SearchSettings& settings, FieldRule rule, LetterCase letterCase,
                     id3::BareNumbers bare)
    : rule_(rule), letterCase_(letterCase), bare_(bare) {
    for (const TagFieldInfo& field : kTagFields) addField(field, settings);
}

void TagFilter::addField(const TagFieldInfo& field, const SearchSettings& settings) {
    const std::string& comparison = settings.*field.comparison;
    // A field without a comparison gets no test, and its pattern is not even compiled.
    if (comparison.empty()) return;
    // The words are compared exactly, so "equals" in small letters counts as Other. Patterns are
    // compiled for Other as well, and a bad one still throws although it would never be matched.
    FieldTest test{field.field,
                   comparison == "Equals"   ? Comparison::Equals
                   : comparison == "Is Not" ? Comparison::IsNot
                                            : Comparison::Other,
                   {}};
    for (std::string_view expression : cutAtSemicolons(settings.*field.pattern)) {
        std::string description =
            std::string(field.name) + " pattern '" + std::string(expression) + "'";
        // Decoded with U+FFFD in place of the bad bytes, it would look for text no tag holds.
        if (!base::isValidUtf8(expression))
            throw InvalidPatternError("Invalid " + description + ": not valid UTF-8");
        try {
            test.patterns.push_back(
                {PrefixPattern(base::decodeUtf8Replacing(expression), letterCase_), description});
        } catch (const PatternSyntaxError& e) {
            // For the artist expression 'a(' this reads "Invalid Artist pattern 'a(': missing
            // closing parenthesis at offset 2". The offset counts code points, not UTF-8 bytes.
            throw InvalidPatternError("Invalid " + description + ": " + e.what() + " at offset " +
                                      std::to_string(e.offset()));
        }
    }
    tests_.push_back(std::move(test));
}

bool TagFilter::isTested(TagField field) const {
    for (const FieldTest& test : tests_)
        if (test.field == field) return true;
    return false;
}

// The views point into `values`, and an absent value stays null.
bool TagFilter::CompID3(const Id3Values& values) {
    Id3ValueViews views{};
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i]) views[i] = &*values[i];
    return CompID3(views);
}

// Applies the any-field rule whatever `rule_` says; passes is the call that follows the rule.
bool TagFilter::CompID3(const Id3ValueViews& values) {
    return anyFieldPasses(values, bare_);
}

bool TagFilter::anyFieldPasses(const Id3ValueViews& values, id3::BareNumbers bare) {
    undecided_ = nullptr;
    releaseLargeScratch();
    for (const FieldTest& test : tests_) {
        // A missing value passes no test here, not even "Is Not". Genre is the exception, as
        // collectField goes on without a value.
        if (!collectField(test, values[index(test.field)], bare)) continue;
        if (!subjects_.empty() && anyTestPasses(test)) return true;
    }
    return false;
}

bool TagFilter::everyFieldPasses(const Id3ValueViews& values) {
    return everyFieldPasses(values, bare_);
}

bool TagFilter::everyFieldPasses(const Id3ValueViews& values, id3::BareNumbers bare) {
    undecided_ = nullptr;
    releaseLargeScratch();
    for (const FieldTest& test : tests_) {
        // One missing value or empty set of subjects refuses the file, and later fields are not
        // looked at.
        if (!collectField(test, values[index(test.field)], bare)) return false;
        if (subjects_.empty() || !anyTestPasses(test)) return false;
    }
    // With no tests the loop refuses nothing, so this keeps an empty filter from accepting every
    // file. anyFieldPasses answers false then too.
    return !tests_.empty();
}

bool TagFilter::passes(const Id3ValueViews& values) {
    return passes(values, bare_);
}

// `bare` replaces the filter's own setting for this call only, which lets a caller try another
// reading of genre numbers without building a second filter.
bool TagFilter::passes(const Id3ValueViews& values, id3::BareNumbers bare) {
    return rule_ == FieldRule::AnyField ? anyFieldPasses(values, bare)
                                        : everyFieldPasses(values, bare);
}

bool TagFilter::collectField(const FieldTest& test, const id3::TagValue* value,
                             id3::BareNumbers bare) {
    if (test.field == TagField::Genre) {
        collectGenreNames(value, bare);
        return true;
    }
    if (!value) return false;
    collectSubjects(*value);
    return true;
}

// One huge value would otherwise hold its memory for the rest of the run. Clearing a string
// usually keeps its capacity, so the buffer is swapped with an empty one; up to 65536 code points
// it is kept for reuse.
void TagFilter::releaseLargeScratch() {
    constexpr std::size_t kKeptCodePoints = 64 * 1024;
    for (std::u32string& buffer : widened_)
        if (buffer.capacity() > kKeptCodePoints) std::u32string().swap(buffer);
}

bool TagFilter::anyTestPasses(const FieldTest& test) {
    if (test.comparison == Comparison::Other) return true;  // passes without matching
    for (const PatternTest& p : test.patterns) {
        const MatchResult result = matchSubjects(p.pattern);
        if (result == MatchResult::Undecided) {
            // Only the first is remembered, as a pointer to the description in `tests_`. A later
            // pattern may still pass the field.
            if (!undecided_) undecided_ = &p.description;
            continue;
        }
        // Equals passes on a match and "Is Not" on a non-match, and one pattern is enough. With
        // "Is Not" and the patterns 'a;b', the value "abc" fails on 'a' but passes on 'b'.
        if ((result == MatchResult::Match) == (test.comparison == Comparison::Equals)) return true;
    }
    return false;
}

// A list matches when any of its strings does; it is undecided when none does and some match
// gave up.
MatchResult TagFilter::matchSubjects(const PrefixPattern& pattern) {
    MatchResult combined = MatchResult::NoMatch;
    for (std::u32string_view subject : subjects_) {
        const MatchResult result = pattern.matchPrefix(subject, scratch_);
        // A match ends the search even after an undecided string, so the order of the strings does
        // not change a positive answer.
        if (result == MatchResult::Match) return result;
        if (result == MatchResult::Undecided) combined = result;
    }
    return combined;
}

void TagFilter::collectSubjects(const id3::TagValue& value) {
    id3::collectCodePoints(value, subjects_, widened_);
}

// Takes a null value too, unlike collectSubjects, which needs a value to be there.
void TagFilter::collectGenreNames(const id3::TagValue* value, id3::BareNumbers bare) {
    genres_.testedNames(value, subjects_, widened_, bare);
}

}  // namespace tunewright
