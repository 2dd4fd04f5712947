/*
 * Drives TagFilter with hand-made settings and tag values and checks which files it admits, both
 * where one passing field is enough and where each tested field must pass. The settings become
 * patterns when a filter is constructed, so a bad pattern surfaces there as an exception, and a
 * constructed filter can then judge file after file. Tag values reach it in two forms, owned
 * values for CompID3 and pointers to them for passes. After a CompID3 call, undecidedPattern tells
 * whether a match gave up, which sets a real refusal apart from a failure to decide.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "RunErrors.h"
#include "SettingsBuilder.h"
#include "TagFilter.h"
#include "TagValues.h"

namespace tunewright {
namespace {

using enum TagField;
using test::B;
using test::settings;
using test::T;

// Takes a TagList by name, so that the braces in a table row build a list and not some other kind
// of TagValue; the conversion to TagValue happens on return.
id3::TagValue list(id3::TagList l) {
    return l;
}

// Uses the number of each TagField as the index of its slot, so the enumerators must stay within
// the size of Id3Values. Slots not named stay empty, which is how an absent field is written here:
// a row that gives only Title leaves Artist empty, and an Artist test finds nothing. A field named
// twice would keep its last value.
Id3Values values(std::initializer_list<std::pair<TagField, id3::TagValue>> fields) {
    Id3Values v;
    for (const auto& [field, value] : fields) v[static_cast<std::size_t>(field)] = value;
    return v;
}

// One row of a table, used for both rules: `accepted` is CompID3's answer in the first test and
// the answer of passes under FieldRule::EveryField in the other. The row owns its values, so
// pointers that views makes from them hold as long as the table does.
struct CompCase {
    const char* what;
    // Built from triples of field, comparison and pattern text, in which ';' separates the
    // patterns of one field.
    SearchSettings tests;
    Id3Values values;
    bool accepted;
};

// Each slot is empty, yet a genre test can still pass on it, because an absent genre is compared
// as the text "None"; the other fields have no such default.
const Id3Values kNoTag{};

// The genre rows rest on the ID3v1 genre numbers, where 13 is Pop and 17 is Rock. "(4)(9)" is
// expected as Gothic, number 49, and not as genre 4 or 9, while "(200)" lies beyond the list and
// becomes "None". Without parentheses a number is plain text, so "17" fails the pattern "Rock".
TEST(CompID3, FollowsThePassRules) {
    // Patterns are regular expressions tied to the start of the value but not to its end, so rows
    // that must pin a whole genre name close with '$'. With several "Is Not" patterns, one that
    // does not match is enough: for "Abba;Queen" and the value Abba, Queen does not match and the
    // test passes; for "Q;Queen" and the value Queen, both match and nothing is left to pass.
    const CompCase cases[] = {
        // Prefix match, ASCII case ignored.
        {"beat/Beatles", settings({{Artist, "Equals", "beat"}}), values({{Artist, T(U"Beatles")}}),
         true},
        {"beat/BEATLES", settings({{Artist, "Equals", "beat"}}), values({{Artist, T(U"BEATLES")}}),
         true},
        {"beat/The Beatles", settings({{Artist, "Equals", "beat"}}),
         values({{Artist, T(U"The Beatles")}}), false},
        {"year 19/1975", settings({{Year, "Equals", "19"}}), values({{Year, T(U"1975")}}), true},
        {"year 19/2019", settings({{Year, "Equals", "19"}}), values({{Year, T(U"2019")}}), false},
        // Absent values fail every test but genre's.
        {"absent artist", settings({{Artist, "Equals", "beat"}}), values({{Title, T(U"beat")}}),
         false},
        {"absent artist, Is Not", settings({{Artist, "Is Not", "x"}}), kNoTag, false},
        // The empty pattern matches every text.
        {"Equals '' present", settings({{Album, "Equals", ""}}), values({{Album, T(U"A")}}), true},
        {"Equals '' absent", settings({{Album, "Equals", ""}}), kNoTag, false},
        {"Equals '' genre absent", settings({{Genre, "Equals", ""}}), kNoTag, true},
        {"Is Not '' present", settings({{Title, "Is Not", ""}}), values({{Title, T(U"T")}}), false},
        {"Is Not '' genre absent", settings({{Genre, "Is Not", ""}}), kNoTag, false},
        // "Is Not" with several patterns refuses only a value matching all of them.
        {"Is Not Abba;Queen/Abba", settings({{Artist, "Is Not", "Abba;Queen"}}),
         values({{Artist, T(U"Abba")}}), true},
        {"Is Not Abba;Queen/Queen", settings({{Artist, "Is Not", "Abba;Queen"}}),
         values({{Artist, T(U"Queen")}}), true},
        {"Is Not Q;Queen/Queen", settings({{Artist, "Is Not", "Q;Queen"}}),
         values({{Artist, T(U"Queen")}}), false},
        {"Is Not Q;Queen/Wings", settings({{Artist, "Is Not", "Q;Queen"}}),
         values({{Artist, T(U"Wings")}}), true},
        {"Equals a;;b/zz", settings({{Artist, "Equals", "a;;b"}}), values({{Artist, T(U"zz")}}),
         true},  // through the empty middle pattern
        // One passing test of any field is enough.
        {"OR: Queen 1980", settings({{Artist, "Equals", "Queen"}, {Year, "Equals", "197"}}),
         values({{Artist, T(U"Queen")}, {Year, T(U"1980")}}), true},
        {"OR: Wings 1975", settings({{Artist, "Equals", "Queen"}, {Year, "Equals", "197"}}),
         values({{Artist, T(U"Wings")}, {Year, T(U"1975")}}), true},
        {"OR: Wings 1980", settings({{Artist, "Equals", "Queen"}, {Year, "Equals", "197"}}),
         values({{Artist, T(U"Wings")}, {Year, T(U"1980")}}), false},
        // Each field reads its own value.
        {"album", settings({{Album, "Equals", "x"}}),
         values({{Artist, T(U"x")}, {Title, T(U"x")}, {Year, T(U"x")}}), false},
        {"title", settings({{Title, "Equals", "x"}}), values({{Title, T(U"x")}}), true},
        // Genre names.
        {"(17) is Rock", settings({{Genre, "Equals", "rock$"}}), values({{Genre, T(U"(17)")}}),
         true},
        {"(17)Rock is None", settings({{Genre, "Equals", "None$"}}),
         values({{Genre, T(U"(17)Rock")}}), true},
        {"(4)(9) is Gothic", settings({{Genre, "Equals", "Gothic$"}}),
         values({{Genre, T(U"(4)(9)")}}), true},
        {"(200) is None", settings({{Genre, "Equals", "None$"}}), values({{Genre, T(U"(200)")}}),
         true},
        {"Rock stays", settings({{Genre, "Equals", "Rock$"}}), values({{Genre, T(U"Rock")}}), true},
        {"17 stays", settings({{Genre, "Equals", "17$"}}), values({{Genre, T(U"17")}}), true},
        {"17 is not Rock", settings({{Genre, "Equals", "Rock"}}), values({{Genre, T(U"17")}}),
         false},
        {"Is Not Rock/(17)", settings({{Genre, "Is Not", "Rock"}}), values({{Genre, T(U"(17)")}}),
         false},
        {"Is Not Rock/absent", settings({{Genre, "Is Not", "Rock"}}), kNoTag, true},
        {"Equals none/absent", settings({{Genre, "Equals", "none"}}), kNoTag, true},
        {"ID3v1 genre bytes", settings({{Genre, "Equals", "Rock"}}), values({{Genre, B("Rock")}}),
         true},
        // A comparison other than "Equals" and "Is Not" passes whenever the value is present.
        {"'equals' present", settings({{Artist, "equals", "nothing like it"}}),
         values({{Artist, T(U"Queen")}}), true},
        {"'equals' absent", settings({{Artist, "equals", "Queen"}}), kNoTag, false},
        {"'equals' genre absent", settings({{Genre, "equals", "x"}}), kNoTag, true},
        // No tag at all: only a genre test can pass.
        {"no tag, four fields",
         settings({{Album, "Equals", ""},
                   {Artist, "Is Not", "x"},
                   {Title, "other", ""},
                   {Year, "Equals", ""}}),
         kNoTag, false},
        {"no tag, genre", settings({{Artist, "Equals", ""}, {Genre, "Equals", "None"}}), kNoTag,
         true},
        // ASCII letters only ignore case; byte strings are ISO-8859-1.
        {"é/É", settings({{Title, "Equals", "é"}}), values({{Title, T(U"É")}}), false},
        {"É/É", settings({{Title, "Equals", "É"}}), values({{Title, T(U"Éire")}}), true},
        {"é/byte E9", settings({{Title, "Equals", "é"}}), values({{Title, B("\xe9t\xe9")}}), true},
        {"É/byte E9", settings({{Title, "Equals", "É"}}), values({{Title, B("\xe9")}}), false},
        {"beat/bytes", settings({{Artist, "Equals", "beat"}}), values({{Artist, B("BEATLES")}}),
         true},
        // A list matches when any of its strings does.
        {"list Equals", settings({{Artist, "Equals", "queen"}}),
         values({{Artist, list({id3::Text{U"Wings"}, id3::Bytes{"Queen"}})}}), true},
        {"list Equals none", settings({{Artist, "Equals", "abba"}}),
         values({{Artist, list({id3::Text{U"Wings"}, id3::Bytes{"Queen"}})}}), false},
        {"list Is Not, one matches", settings({{Artist, "Is Not", "queen"}}),
         values({{Artist, list({id3::Text{U"Wings"}, id3::Text{U"Queen"}})}}), false},
        {"list Is Not, none matches", settings({{Artist, "Is Not", "abba"}}),
         values({{Artist, list({id3::Text{U"Wings"}, id3::Text{U"Queen"}})}}), true},
        {"list of bytes", settings({{Artist, "Equals", "b"}}),
         values({{Artist, list({id3::Bytes{"a"}, id3::Bytes{"b"}, id3::Bytes{"c"}})}}), true},
        {"genre list, names per element", settings({{Genre, "Equals", "rock$"}}),
         values({{Genre, list({id3::Text{U"(13)"}, id3::Text{U"(17)"}})}}), true},
        {"genre list Is Not", settings({{Genre, "Is Not", "Pop"}}),
         values({{Genre, list({id3::Text{U"(13)"}, id3::Text{U"(17)"}})}}), false},
    };
    for (const CompCase& c : cases) {
        // A new filter for each row, with the default rule, keeps one row's outcome out of the
        // next.
        TagFilter filter(c.tests);
        EXPECT_EQ(filter.CompID3(c.values), c.accepted) << c.what;
        // An expected false must come from a decided match: a match that gave up would also refuse
        // the file and let such a row succeed for the wrong reason.
        EXPECT_EQ(filter.undecidedPattern(), "") << c.what;
    }
}

TEST(CompID3, KeepsNoStateFromOneFileToTheNext) {
    // One filter serves all the calls, since anything it kept from a match, such as a hit in an
    // earlier list, would show only on a later file.
    TagFilter filter(settings({{Artist, "Equals", "b"}, {Genre, "Is Not", "Rock"}}));
    const Id3Values files[] = {
        values({{Artist, list({id3::Bytes{"xa"}, id3::Bytes{"xb"}, id3::Bytes{"b"}})},
                {Genre, T(U"(17)")}}),
        values({{Artist, B("a")}, {Genre, T(U"(17)")}}),
        values({{Artist, T(U"a")}, {Genre, list({id3::Bytes{"(17)"}, id3::Bytes{"Pop"}})}}),
        values({{Artist, list({id3::Bytes{"x"}, id3::Bytes{"y"}})}, {Genre, B("Rock")}}),
    };
    // The first file passes through its third artist, "b"; "xb" holds a b, but not at its start.
    // The other three fail both tests: no artist begins with b, and each genre is Rock or a list
    // with Rock in it, so "Is Not" refuses it.
    const bool expected[] = {true, false, false, false};
    // The second round puts the passing file right after a refused one, so a leftover refusal
    // would show as well as a leftover pass.
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < std::size(files); ++i)
            EXPECT_EQ(filter.CompID3(files[i]), expected[i]) << "file " << i;
}

TEST(CompID3, AMatchThatGivesUpPassesNoTestAndIsReported) {
    // There is no b for the patterns below to end on, and (a+)+ can divide a run of a's in a
    // number of ways that doubles with each letter, so the matcher reaches its limit before it can
    // say that nothing matches.
    const id3::TagValue longRun = T(std::u32string(5000, U'a'));
    {
        TagFilter filter(settings({{Artist, "Equals", "(a+)+b"}}));
        EXPECT_FALSE(filter.CompID3(values({{Artist, longRun}})));
        EXPECT_EQ(filter.undecidedPattern(), "Artist pattern '(a+)+b'");
        // The same filter decides the next file normally, and the report of the earlier call must
        // be gone after it.
        EXPECT_TRUE(filter.CompID3(values({{Artist, T(U"aab")}})));
        EXPECT_EQ(filter.undecidedPattern(), "");
    }
    {
        TagFilter filter(settings({{Title, "Is Not", "(a+)+b"}}));
        // Giving up is not the same as finding no match: were the two confused, "Is Not" would
        // admit this file.
        EXPECT_FALSE(filter.CompID3(values({{Title, longRun}})));
        EXPECT_EQ(filter.undecidedPattern(), "Title pattern '(a+)+b'");
    }
    {
        // A list element that matches decides the test, whatever the others do.
        TagFilter filter(settings({{Artist, "Equals", "(a+)+b"}}));
        // The first element gives up and the second, "ab", matches, so giving up must not end the
        // walk through the list.
        EXPECT_TRUE(filter.CompID3(
            values({{Artist, list({id3::Text{std::u32string(5000, U'a')}, id3::Text{U"ab"}})}})));
    }
    {
        // Another passing test still admits the file.
        TagFilter filter(settings({{Artist, "Equals", "(a+)+b"}, {Year, "Equals", "19"}}));
        // Artist stays undecided, but one passing field is enough here, and "19" begins "1999".
        EXPECT_TRUE(filter.CompID3(values({{Artist, longRun}, {Year, T(U"1999")}})));
    }
}

// Makes the pointer form of the values that passes takes. No value is copied, so the Id3Values
// must outlive the views; those made from a temporary would dangle once the full expression ends.
Id3ValueViews views(const Id3Values& values) {
    // The braces set each pointer to null, which marks an absent field; the loop fills only the
    // slots that hold a value.
    Id3ValueViews v{};
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i]) v[i] = &*values[i];
    return v;
}

// The rule "every tested field passes": each field as CompID3 decides it alone.
TEST(EveryFieldPasses, NeedsAPassingTestInEachTestedField) {
    // Holds no Title, which the row "absent title" depends on. Its genre is Rock by number, so "Is
    // Not" Rock refuses it.
    const Id3Values queen1975 =
        values({{Artist, T(U"Queen")}, {Year, T(U"1975")}, {Genre, T(U"(17)")}});
    const CompCase cases[] = {
        {"both pass", settings({{Artist, "Equals", "Queen"}, {Year, "Equals", "197"}}), queen1975,
         true},
        {"one fails", settings({{Artist, "Equals", "Queen"}, {Year, "Equals", "198"}}), queen1975,
         false},
        // A field passes when any of its patterns does.
        {"one of two patterns",
         settings({{Artist, "Equals", "Wings;Queen"}, {Year, "Equals", "19"}}), queen1975, true},
        {"Is Not in one field", settings({{Artist, "Equals", "Queen"}, {Genre, "Is Not", "Rock"}}),
         queen1975, false},
        {"genre by name", settings({{Artist, "Equals", "Q"}, {Genre, "Equals", "rock"}}), queen1975,
         true},
        // An absent field fails, under either comparison; an absent genre is "None".
        {"absent title", settings({{Artist, "Equals", "Queen"}, {Title, "Is Not", "x"}}), queen1975,
         false},
        {"absent genre", settings({{Artist, "Equals", "Wings"}, {Genre, "Equals", "None"}}),
         values({{Artist, T(U"Wings")}}), true},
        {"other comparison", settings({{Artist, "equals", "x"}, {Year, "Equals", "1975"}}),
         queen1975, true},
    };
    for (const CompCase& c : cases) {
        TagFilter every(c.tests, FieldRule::EveryField);
        EXPECT_EQ(every.passes(views(c.values)), c.accepted) << c.what;
        // The window's rule stays CompID3's, whatever the filter's rule.
        TagFilter any(c.tests);
        // Rows such as "one fails" tell the rules apart: Artist passes and Year does not, so
        // every.passes is false while CompID3 is true on both filters.
        EXPECT_EQ(every.CompID3(c.values), any.CompID3(c.values)) << c.what;
        // With the default rule the two entry points must agree, whether the values come as
        // pointers or owned.
        EXPECT_EQ(any.passes(views(c.values)), any.CompID3(c.values)) << c.what;
    }
}

// Patterns are compiled in the constructor after splitting at ';', so the message quotes only the
// offending piece: "ok;*;also(" reports '*' and not the later 'also('. Offsets count code points
// within that piece: '(é' takes three bytes in UTF-8, but its end is offset 2.
TEST(TagFilter, RefusesAnInvalidPatternOfATestedField) {
    const struct {
        SearchSettings tests;
        std::string message;
    } cases[] = {
        {settings({{Artist, "Equals", "a("}}),
         "Invalid Artist pattern 'a(': missing closing parenthesis at offset 2"},
        {settings({{Album, "Is Not", "ok;*;also("}}),
         "Invalid Album pattern '*': quantifier does not follow a repeatable item at offset 0"},
        {settings({{Title, "whatever", "[x"}}),
         "Invalid Title pattern '[x': missing terminating ] for character class at offset 2"},
        {settings({{Year, "Equals", "19"}, {Genre, "Equals", "Rock;(é"}}),
         "Invalid Genre pattern '(é': missing closing parenthesis at offset 2"},  // code points
        // Typed in an ISO-8859-1 locale: shown with its bad byte escaped, never matched as U+FFFD.
        {settings({{Artist, "Equals", "Queen;Beyonc\xe9"}}),
         "Invalid Artist pattern 'Beyonc\\xe9': not valid UTF-8"},
        {settings({{Title, "Is Not", "\xff("}}), "Invalid Title pattern '\\xff(': not valid UTF-8"},
    };
    for (const auto& c : cases) {
        try {
            TagFilter filter(c.tests);
            // Reached only when the constructor did not throw. The failure is recorded without
            // leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const InvalidPatternError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // A field that is not tested is not compiled.
    SearchSettings untested = settings({{Artist, "Equals", "Queen"}});
    // This text could not compile, but setting it does not mark Title as tested, so constructing
    // the filter must not throw.
    untested.schTitle = "a(";
    TagFilter filter(untested);
    EXPECT_TRUE(filter.isTested(Artist));
    EXPECT_FALSE(filter.isTested(Title));
}

}  // namespace
}  // namespace tunewright
