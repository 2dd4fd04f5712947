// A regular expression that matches a prefix of a text, ignoring the case of ASCII letters only:
// PCRE2 (32-bit code units, so one unit per code point) without UTF or Unicode properties.
#pragma once

#include <pcre2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tunewright {

enum class MatchResult { Match, NoMatch, Undecided };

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
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context_;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data_;
};

class PrefixPattern {
  public:
    // Compiles once; throws PatternSyntaxError.
    explicit PrefixPattern(std::u32string_view expression);

    // Whether the expression matches at the first character of `text` (it need not reach the
    // end). Undecided when the match gave up at the limits of `scratch`; std::bad_alloc when
    // memory ran out below them.
    MatchResult matchPrefix(std::u32string_view text, MatchScratch& scratch) const;

  private:
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code_;
};

}  // namespace tunewright
