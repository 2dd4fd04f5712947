// A regular expression that matches a prefix of a text, ignoring the case of ASCII letters only:
// PCRE2 (32-bit code units, so one unit per code point) without UTF or Unicode properties; or,
// under --modern, ignoring letter case across Unicode, with Unicode's classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// PCRE2's own types at 32-bit code units, named here so that only the filter's sources include
// pcre2.h.
struct pcre2_real_code_32;
struct pcre2_real_match_context_32;
struct pcre2_real_match_data_32;

namespace tunewright {

// Frees what PCRE2 allocated, each with its own free function.
struct Pcre2Free {
    void operator()(pcre2_real_code_32* code) const;
    void operator()(pcre2_real_match_context_32* context) const;
    void operator()(pcre2_real_match_data_32* data) const;
};

enum class MatchResult { Match, NoMatch, Undecided };

// Which letters' case a pattern ignores, and which characters its classes (\w, \d, \s, \b)
// know: ASCII's only (the window's), or Unicode's (--modern: 'BJÖRK' matches 'Björk').
enum class LetterCase { Ascii, Unicode };

// The expression is not valid; the message is PCRE2's reason, e.g. "missing closing
// parenthesis", and the offset the code point where PCRE2 found it (for 'a(', 2: the end).
class PatternSyntaxError : public std::runtime_error {
  public:
    PatternSyntaxError(const std::string& reason, std::size_t offset)
        : std::runtime_error(reason), offset_(offset) {}
    std::size_t offset() const { return offset_; }

  private:
    std::size_t offset_;
};

// What every match of a run shares: the match limits and the match data, which keeps its
// working memory from one match to the next.
class MatchScratch {
  public:
    // Backtracking steps and nesting depth a single match may use before it gives up.
    static constexpr std::uint32_t kMatchLimit = 100'000;
    static constexpr std::uint32_t kDepthLimit = 10'000;
    static constexpr std::uint32_t kHeapLimitKiB = 20 * 1024;

    MatchScratch();

  private:
    friend class PrefixPattern;
    std::unique_ptr<pcre2_real_match_context_32, Pcre2Free> context_;
    std::unique_ptr<pcre2_real_match_data_32, Pcre2Free> data_;
};

class PrefixPattern {
  public:
    // Compiles once; throws PatternSyntaxError.
    explicit PrefixPattern(std::u32string_view expression,
                           LetterCase letterCase = LetterCase::Ascii);

    // Whether the expression matches at the first character of `text` (it need not reach the
    // end). Undecided when the match gave up at the limits of `scratch`; std::bad_alloc when
    // memory ran out below them. Under LetterCase::Unicode a text that is not Unicode (a
    // surrogate, a code point past U+10FFFF) matches nothing.
    MatchResult matchPrefix(std::u32string_view text, MatchScratch& scratch) const;

  private:
    std::unique_ptr<pcre2_real_code_32, Pcre2Free> code_;
};

}  // namespace tunewright
