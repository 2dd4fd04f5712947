/*
 * Pins the default behaviour of PrefixPattern: matches start at the first character, case is
 * ignored for ASCII letters only, a bad expression throws PatternSyntaxError, and a match that
 * costs too much ends as Undecided. The table tests write UTF-8 and decode it first, since the
 * class works on code points; the last two tests build their code points directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "PrefixPattern.h"
#include "Utf8.h"

namespace tunewright {
namespace {

using base::decodeUtf8Replacing;

// Compiles the expression and makes a scratch on every call, so no row can affect another. An
// invalid expression throws from here.
MatchResult matchOf(const std::string& expression, const std::string& text) {
    MatchScratch scratch;
    return PrefixPattern(decodeUtf8Replacing(expression))
        .matchPrefix(decodeUtf8Replacing(text), scratch);
}

TEST(PrefixPattern, MatchesAPrefixIgnoringTheCaseOfAsciiLettersOnly) {
    const struct {
        std::string expression, text;
        bool matches;
    } cases[] = {
        {"beat", "Beatles", true},
        {"beat", "BEATLES", true},
        {"beat", "The Beatles", false},  // anchored at the first character
        {"x|beat", "Beatles", true},     // every alternative stays anchored
        {"beat$", "Beatles", false},
        {"", "anything", true},
        {"", "", true},
        {"19", "1975", true},
        {"19", "2019", false},
        {"é", "É", false},
        {"É", "É", true},
        {"σ", "Σ", false},
        {"ÿ", "Ÿ", false},
        {"(?i)ü", "Ü", false},
        {"\\w", "é", false},  // classes know ASCII only
        {"\\d", "\u0660", false},
        {"\\s", "\u00a0", false},
        {"\\bx", "x", true},
        {"a.c", "a\nc", false},  // '.' stops at a line feed
        {"a.c", "a\rc", true},
        {"a\\Rc", "a\nc", true},
        {"queen|wings", "Wings over", true},
        {"[a-z]+ [0-9]", "ABBA 4", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchOf(c.expression, c.text),
                  c.matches ? MatchResult::Match : MatchResult::NoMatch)
            << "'" << c.expression << "' on '" << c.text << "'";
}

TEST(PrefixPattern, ReportsWhyAndWhereAnExpressionIsInvalid) {
    // The offset is where compiling stopped: 2 for "a(" is its end, and 6 for "(*UTF)x" is just
    // past the closing parenthesis.
    const struct {
        std::string expression, reason;
        std::size_t offset;  // in code points
    } cases[] = {
        {"a(", "missing closing parenthesis", 2},
        {"*", "quantifier does not follow a repeatable item", 0},
        {"[a", "missing terminating ] for character class", 2},
        {"é(é", "missing closing parenthesis", 3},  // not 5, its UTF-8 bytes
        // Unicode case folding and classes cannot be switched on.
        {"(*UTF)x", "using UTF is disabled by the application", 6},
        {"(*UCP)é", "using UCP is disabled by the application", 6},
    };
    for (const auto& c : cases) {
        try {
            PrefixPattern pattern(decodeUtf8Replacing(c.expression));
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << "'" << c.expression << "' compiled";
        } catch (const PatternSyntaxError& e) {
            EXPECT_EQ(e.what(), c.reason);
            EXPECT_EQ(e.offset(), c.offset) << c.expression;
        }
    }
}

TEST(PrefixPattern, GivesUpOnCatastrophicBacktrackingAsUndecided) {
    const PrefixPattern pattern(U"(a+)+b");
    MatchScratch scratch;
    // With no 'b' to find, the nested repeats can split the run of a's in exponentially many ways.
    const std::u32string text(5000, U'a');
    EXPECT_EQ(pattern.matchPrefix(text, scratch), MatchResult::Undecided);
    // The scratch stays usable after a match gave up.
    EXPECT_EQ(pattern.matchPrefix(U"aab", scratch), MatchResult::Match);
    // Two a's leave few ways to try, so the answer is a definite NoMatch.
    EXPECT_EQ(pattern.matchPrefix(U"aac", scratch), MatchResult::NoMatch);
}

TEST(PrefixPattern, GivesUpOnDeepNestingAsUndecided) {
    const PrefixPattern pattern(U"(a|b)*c");
    MatchScratch scratch;
    // Each character matches in one way only, so here it is the 200000 rounds of the group, each a
    // place to back up to, that exhaust the match.
    const std::u32string text(200000, U'a');
    EXPECT_EQ(pattern.matchPrefix(text, scratch), MatchResult::Undecided);
}

}  // namespace
}  // namespace tunewright
