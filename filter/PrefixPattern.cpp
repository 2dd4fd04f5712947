#include "PrefixPattern.h"

#include <pcre2.h>

#include <new>
#include <string>

namespace tunewright {
namespace {

// Caseless with the default tables folds A-Z only; NEVER_UTF and NEVER_UCP keep a leading
// (*UTF) or (*UCP) from switching on Unicode case folding and classes.
constexpr std::uint32_t kAsciiOptions =
    PCRE2_ANCHORED | PCRE2_CASELESS | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;
// Caseless under UTF and UCP folds every letter Unicode gives a case to.
constexpr std::uint32_t kUnicodeOptions = PCRE2_ANCHORED | PCRE2_CASELESS | PCRE2_UTF | PCRE2_UCP;

// PCRE2's checks of a UTF-32 text: a surrogate, or a code point past U+10FFFF.
bool isNotUnicode(int rc) {
    return rc == PCRE2_ERROR_UTF32_ERR1 || rc == PCRE2_ERROR_UTF32_ERR2;
}

std::string errorMessage(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, std::size(buffer));
    if (length < 0) return "error " + std::to_string(code);
    std::string message;
    for (int i = 0; i < length; ++i) message += static_cast<char>(buffer[i]);
    return message;
}

// PCRE2 takes no null pointer, not even for an empty text.
PCRE2_SPTR units(std::u32string_view text) {
    static constexpr char32_t kEmpty[] = U"";
    return reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : kEmpty);
}

}  // namespace

void Pcre2Free::operator()(pcre2_code* code) const {
    pcre2_code_free(code);
}

void Pcre2Free::operator()(pcre2_match_context* context) const {
    pcre2_match_context_free(context);
}

void Pcre2Free::operator()(pcre2_match_data* data) const {
    pcre2_match_data_free(data);
}

MatchScratch::MatchScratch()
    : context_(pcre2_match_context_create(nullptr)), data_(pcre2_match_data_create(1, nullptr)) {
    if (!context_ || !data_) throw std::bad_alloc();
    pcre2_set_match_limit(context_.get(), kMatchLimit);
    pcre2_set_depth_limit(context_.get(), kDepthLimit);
    pcre2_set_heap_limit(context_.get(), kHeapLimitKiB);
}

PrefixPattern::PrefixPattern(std::u32string_view expression, LetterCase letterCase) {
    const std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    if (!context) throw std::bad_alloc();
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);  // '.' stops at a line feed only
    int error = 0;
    PCRE2_SIZE offset = 0;
    const std::uint32_t options =
        letterCase == LetterCase::Unicode ? kUnicodeOptions : kAsciiOptions;
    code_.reset(pcre2_compile(units(expression), expression.size(), options, &error, &offset,
                              context.get()));
    if (!code_ && error == PCRE2_ERROR_HEAP_FAILED) throw std::bad_alloc();
    if (!code_) throw PatternSyntaxError(errorMessage(error), offset);
}

MatchResult PrefixPattern::matchPrefix(std::u32string_view text, MatchScratch& scratch) const {
    const int rc = pcre2_match(code_.get(), units(text), text.size(), 0, 0, scratch.data_.get(),
                               scratch.context_.get());
    if (rc >= 0) return MatchResult::Match;  // 0: matched, the ovector was only too small
    if (rc == PCRE2_ERROR_NOMATCH || isNotUnicode(rc)) return MatchResult::NoMatch;
    // The heap limit is the pattern's doing; a failed allocation below it is not.
    if (rc == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
    return MatchResult::Undecided;  // match, depth or heap limit
}

}  // namespace tunewright
