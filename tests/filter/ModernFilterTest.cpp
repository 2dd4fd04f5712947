// The filter step with and without --modern over the same tags: what each keeps, and, without
// it, which refusals --modern's reading of the year or the genre would have turned.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FilterStep.h"
#include "FlacBytes.h"
#include "ModernYear.h"
#include "PrefixPattern.h"
#include "SettingsBuilder.h"
#include "StreamSource.h"
#include "TagBytes.h"
#include "TagValues.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;
using namespace std::string_literals;
using enum TagField;

// A whole file in memory: a version 4 tag around `frames`, then audio. Rows that need a version 3
// tag or a trailing ID3v1 tag build their bytes themselves.
std::string v24(const std::string& frames) {
    return tag(4, 0, frames) + audio(300);
}

// Runs the step over one file's bytes.
bool accepts(FilterStep& step, const std::string& file) {
    // The stream is declared before the source that reads from it, so it is destroyed after it.
    std::istringstream stream(file);
    id3::StreamSource source(stream);
    // No file of this name exists: the bytes come from `source`. The name still matters, since one
    // ending in .flac would be read as FLAC under --modern.
    return step.accepts("file.mp3", &source);
}

// One file and one set of tests, with the answers expected from a step without --modern and from
// one with it.
struct ModernCase {
    const char* what;
    SearchSettings tests;
    std::string file;
    bool window;  // kept without --modern
    bool modern;  // kept with it
    // Without --modern: the refusal counted as one --modern's year or genre would turn.
    bool yearHint = false;
    // The hints default to false, so a row names one only where it is counted. In such a row
    // `window` is false and `modern` is true, because a hint stands for a refusal that --modern
    // would have turned into an acceptance.
    bool genreHint = false;
};

// Runs each row through both kinds of step and compares the answers and the hint counters. An
// absent value is refused whatever the test says: without --modern, a file with only TDRC fails
// even "Is Not 19", and with no year at all the empty pattern fails in both steps.
TEST(ModernFilter, KeepsWhatTodaysTagsSay) {
    // Patterns match a prefix, so a row ends its pattern in '$' where the end of the value
    // matters: "1975-06" fails "1975$" until it is cut to "1975". That refusal is not counted as a
    // year hint, as the year stands in TYER and not only in a date. The genre lists are written as
    // two adjacent literals because "\017" in one literal would be a single octal escape instead
    // of a NUL followed by "17".
    const ModernCase cases[] = {
        // The year: the first four digits of TYER, else of TDRC or TDOR.
        {"TDRC only", settings({{Year, "Equals", "2003"}}),
         v24(frame4("TDRC", text(3, "2003-05-01"))), false, true, true},
        {"TDRC only, other year", settings({{Year, "Equals", "1999"}}),
         v24(frame4("TDRC", text(3, "2003-05-01"))), false, false},
        {"TDOR only", settings({{Year, "Equals", "1969$"}}),
         v24(frame4("TDOR", text(0, "1969-10-10"))), false, true, true},
        {"TDRC before TDOR", settings({{Year, "Equals", "1970"}}),
         v24(frame4("TDOR", text(0, "1969")) + frame4("TDRC", text(0, "1970"))), false, true, true},
        {"TYER before TDRC", settings({{Year, "Equals", "1975"}}),
         v24(frame4("TYER", text(0, "1975")) + frame4("TDRC", text(0, "2011"))), true, true},
        {"TYER's first four digits", settings({{Year, "Equals", "1975$"}}),
         tag(3, 0, frame3("TYER", text(0, "1975-06"))), false, true},
        {"no four digits: the value whole", settings({{Year, "Equals", "c\\. 1975"}}),
         v24(frame4("TDRC", text(0, "c. 1975"))), false, true, true},
        {"Is Not with a date only", settings({{Year, "Is Not", "19"}}),
         v24(frame4("TDRC", text(3, "2003"))), false, true, true},
        {"ID3v1 year", settings({{Year, "Equals", "1978"}}),
         audio(300) + v1({"Race", "Queen", "Jazz", "1978", "", 13}), true, true},
        {"no year at all", settings({{Year, "Equals", ""}}), v24(frame4("TIT2", text(0, "x"))),
         false, false},
        // The genre: a bare number named as "(17)" is, each value of a list on its own.
        {"bare genre", settings({{Genre, "Equals", "Rock"}}), v24(frame4("TCON", text(3, "17"))),
         false, true, false, true},
        {"reference", settings({{Genre, "Equals", "Rock"}}), v24(frame4("TCON", text(3, "(17)"))),
         true, true},
        {"list with a bare number", settings({{Genre, "Equals", "Rock$"}}),
         v24(frame4("TCON", text(3,
                                 "Jazz\0"s
                                 "17"))),
         false, true, false, true},
        {"list, first value", settings({{Genre, "Equals", "Jazz"}}),
         v24(frame4("TCON", text(3,
                                 "Jazz\0"s
                                 "17"))),
         true, true},
        {"bare number past the table", settings({{Genre, "Equals", "None"}}),
         v24(frame4("TCON", text(3, "200"))), false, true, false, true},
        {"Is Not with a bare number", settings({{Genre, "Is Not", "Rock"}}),
         v24(frame4("TCON", text(3, "17"))), true, false},
        {"bare number, other genre", settings({{Genre, "Equals", "Pop"}}),
         v24(frame4("TCON", text(3, "17"))), false, false},
        // Letter case across Unicode.
        {"BJÖRK", settings({{Artist, "Equals", "BJÖRK"}}), v24(frame4("TPE1", text(3, "Björk"))),
         false, true},
        {"é/É", settings({{Title, "Equals", "é"}}), v24(frame4("TIT2", text(3, "École"))), false,
         true},
        {"ISO-8859-1 bytes", settings({{Artist, "Equals", "björk"}}),
         audio(300) + v1({"x", "BJ\xD6RK", "", "", "", 0}), false, true},
        {"\\w across Unicode", settings({{Title, "Equals", "\\w+ "}}),
         v24(frame4("TIT2", text(3, "Çà va"))), false, true},
        {"ASCII alike", settings({{Artist, "Equals", "queen"}}),
         v24(frame4("TPE1", text(3, "QUEEN"))), true, true},
        // Several fields: each counted hint needs its own value to turn the refusal.
        {"year and artist", settings({{Year, "Equals", "2003"}, {Artist, "Equals", "Abba"}}),
         v24(frame4("TDRC", text(3, "2003")) + frame4("TPE1", text(3, "Queen"))), false, true,
         true},
        {"every field, both needed",
         settings({{Year, "Equals", "2003"}, {Genre, "Equals", "Rock"}}),
         v24(frame4("TDRC", text(3, "2003")) + frame4("TCON", text(3, "17"))), false, true, false,
         false},
    };
    // Both steps are built anew for each row, so their counters start at zero and the expected 1
    // or 0 belongs to that row alone.
    for (const ModernCase& c : cases) {
        // The rule is chosen by the row's `what` text, so the string here and the one in the table
        // must stay the same. Under EveryField neither hint is counted in that row: reading the
        // year as 2003 still leaves the genre "17" refused, and naming the genre still leaves the
        // year missing. Under AnyField the year alone would turn the refusal.
        const FieldRule rule = std::string(c.what) == "every field, both needed"
                                   ? FieldRule::EveryField
                                   : FieldRule::AnyField;
        FilterStep window(c.tests, rule);
        FilterStep modern(c.tests, rule, true);
        EXPECT_EQ(accepts(window, c.file), c.window) << c.what;
        EXPECT_EQ(accepts(modern, c.file), c.modern) << c.what << " with --modern";
        EXPECT_EQ(window.yearsOnlyInDates(), c.yearHint ? 1u : 0u) << c.what;
        EXPECT_EQ(window.bareGenreNumbers(), c.genreHint ? 1u : 0u) << c.what;
        // With --modern the dates and bare numbers are already read, so there is nothing left to
        // hint at.
        EXPECT_EQ(modern.yearsOnlyInDates() + modern.bareGenreNumbers(), 0u) << c.what;
        // Shows that the refusals come from the tests and not from a tag that failed to parse.
        EXPECT_EQ(window.tagsUnreadable() + modern.tagsUnreadable(), 0u) << c.what;
    }
}

// Under --modern a file named .flac (any case) is read as FLAC, by its path or from bytes
// fetched ahead; without it, as ID3, which finds no tag there.
TEST(ModernFilter, ReadsFlacFilesByTheirName) {
    TempDir dir;
    // Two GENRE entries make a list: "Pop" matches as written, and "17" has to be named before
    // "Rock" can match it.
    const std::string comment = vorbisComment(
        "v", {"ARTIST=Björk", "DATE=1997-09-22", "GENRE=Pop", "GENRE=17", "TITLE=Jóga"});
    dir.file("a.flac", flacFile(streamInfo(44100, 0) + block(4, comment, true)));
    dir.file("b.FLAC", flacFile(streamInfo(44100, 0) + block(4, comment, true)));
    // Ten bytes cannot hold even the first entry, "ARTIST=Björk", which takes 13 bytes in UTF-8.
    dir.file("broken.flac", flacFile(block(4, comment.substr(0, 10), true)));
    dir.file("id3.flac", tag(3, 0, frame3("TPE1", text(0, "Björk"))));
    // The title row is refused because "jóga" equals "Jóga" once letter case is ignored across
    // Unicode. The album row has a pattern that fits any value, so its refusal shows that a
    // missing field is not treated as an empty one.
    const struct {
        const char* what;
        SearchSettings tests;
        bool kept;
    } cases[] = {
        {"artist", settings({{Artist, "Equals", "BJÖRK"}}), true},
        {"year", settings({{Year, "Equals", "1997$"}}), true},
        {"genre, the first value", settings({{Genre, "Equals", "Pop"}}), true},
        {"genre, a bare number", settings({{Genre, "Equals", "Rock"}}), true},
        {"title", settings({{Title, "Is Not", "jóga"}}), false},
        {"album absent", settings({{Album, "Equals", ""}}), false},
    };
    for (const auto& c : cases)
        for (const char* file : {"a.flac", "b.FLAC"}) {
            // The same step reads the file twice, first by its path and then from bytes already in
            // memory, and both ways must give the same answer.
            FilterStep modern(c.tests, FieldRule::AnyField, true);
            EXPECT_EQ(modern.accepts(dir.path(file)), c.kept) << c.what << " " << file;
            std::istringstream stream(readFile(dir.path(file)));
            id3::StreamSource fetched(stream);
            EXPECT_EQ(modern.accepts(dir.path(file), &fetched), c.kept) << c.what << " fetched";
            // Read as ID3, the file simply has no tag. That refuses it under every row but is not
            // an error, so the unreadable count below stays at zero.
            FilterStep window(c.tests);
            EXPECT_FALSE(window.accepts(dir.path(file))) << c.what << " without --modern";
            EXPECT_EQ(modern.tagsUnreadable() + window.tagsUnreadable(), 0u) << c.what;
        }
    // The empty pattern matches any artist that was read, so each refusal below means that none
    // was. The one step takes all three files, so its counters add up.
    FilterStep modern(settings({{Artist, "Equals", ""}}), FieldRule::AnyField, true);
    EXPECT_FALSE(modern.accepts(dir.path("broken.flac")));
    EXPECT_FALSE(modern.accepts(dir.path("id3.flac")));  // no "fLaC": not read as ID3 either
    EXPECT_FALSE(modern.accepts(dir.path("missing.flac")));
    // broken.flac and id3.flac were opened but not understood; missing.flac could not be opened
    // and is counted apart from them.
    EXPECT_EQ(modern.tagsUnreadable(), 2u);
    EXPECT_EQ(modern.filesUnopenable(), 1u);
}

// Only ASCII digits at the very start count, and with fewer than four of them the value is kept
// whole: "197" stays "197". A list is cut item by item and keeps its length and order, so the item
// "x" stays between "2001" and "1999".
TEST(ModernYear, TakesTheFirstFourDigitsOfEachString) {
    const struct {
        const char* what;
        id3::TagValue value, year;
    } cases[] = {
        {"date", T(U"2003-05-01T10:00"), T(U"2003")},
        {"year", T(U"1975"), T(U"1975")},
        {"three digits", T(U"197"), T(U"197")},
        {"not at the start", T(U"c. 1975"), T(U"c. 1975")},
        {"digits not ASCII", T(U"\u0661\u0669\u0667\u0665-01"), T(U"\u0661\u0669\u0667\u0665-01")},
        {"bytes", B("19781231"), B("1978")},
        {"list", id3::TagList{T(U"2001-01"), B("x"), T(U"1999")},
         id3::TagList{T(U"2001"), B("x"), T(U"1999")}},
        {"empty", T(U""), T(U"")},
    };
    for (const auto& c : cases) {
        // Starts out non-empty because the result must replace what was there, even when the input
        // is empty. Appending to the old value or leaving it in place would fail here.
        id3::TagValue year = T(U"left from the file before");
        firstFourDigits(c.value, year);
        EXPECT_EQ(year, c.year) << c.what;
    }
}

// Caseless across Unicode only when asked; a text that is not Unicode matches nothing then.
TEST(PrefixPattern, IgnoresLetterCaseAcrossUnicodeWhenAsked) {
    // The row with 0xD800 shows that the whole text is checked in Unicode mode: 'a' alone would
    // match as a prefix, as it does in ASCII mode, but the surrogate behind it spoils the match.
    // 0x110000 is one past the last code point.
    const struct {
        std::u32string pattern, text;
        MatchResult ascii, unicode;
    } cases[] = {
        {U"björk", U"BJÖRK", MatchResult::NoMatch, MatchResult::Match},
        {U"BJÖRK", U"Björk", MatchResult::NoMatch, MatchResult::Match},
        {U"queen", U"QUEEN", MatchResult::Match, MatchResult::Match},
        {U"σ", U"Σ", MatchResult::NoMatch, MatchResult::Match},
        {U"\\d", U"\u0663", MatchResult::NoMatch, MatchResult::Match},  // ARABIC-INDIC THREE
        {U"a", U"b", MatchResult::NoMatch, MatchResult::NoMatch},
        {U"a", std::u32string{U'a', char32_t(0xD800)}, MatchResult::Match, MatchResult::NoMatch},
        {U"x", std::u32string{char32_t(0x110000)}, MatchResult::NoMatch, MatchResult::NoMatch},
    };
    // One scratch serves all the patterns in both modes, so a match must not depend on what an
    // earlier one left in it.
    MatchScratch scratch;
    for (const auto& c : cases) {
        // Only labels the failure messages; each code point is narrowed to a single char.
        const std::string shown(c.pattern.begin(), c.pattern.end());
        // Without a LetterCase argument only ASCII letters are matched caselessly.
        EXPECT_EQ(PrefixPattern(c.pattern).matchPrefix(c.text, scratch), c.ascii) << shown;
        EXPECT_EQ(PrefixPattern(c.pattern, LetterCase::Unicode).matchPrefix(c.text, scratch),
                  c.unicode)
            << shown << " across Unicode";
    }
}

}  // namespace
}  // namespace tunewright
