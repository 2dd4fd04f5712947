#include <gtest/gtest.h>
#include <pcre2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AudioPath.h"

namespace tunewright {
namespace {

struct PathCase {
    std::string path;
    bool selected;
};

const std::vector<PathCase> kPathCases = {
    {"/music/song.mp3", true},
    {"/music/song.MP3", false},
    {"/music/song.Mp3", false},
    {"/music/notes.mp3.txt", true},
    {"/music/live.mp3s/x", true},
    {"/music/live.mp3s/cover.jpg", true},
    {"track.m4a", false},
    {"track.mp4a", true},
    {"track.mp4p", true},
    {"track.mp4", false},
    {"track.mp4b", false},
    {"track.mp4A", false},
    {"a.mp3", true},
    {".mp3", false},     // nothing before the dot
    {".mp3.mp3", true},  // the second one has a character before it
    {".mp4a", false},
    {"..mp4p", true},
    {"x\n.mp3", false},  // a line feed before the dot
    {"\n.mp3", false},
    {"x.mp3\n", true},  // a line feed after the match does not matter
    {"x.mp3\ny", true},
    {"x\ny.mp3", false},
    {"x\r.mp3", true},  // a carriage return is any other character
    {"x.mp", false},
    {"x.mp3", true},
    {"x.m", false},
    {"", false},
    {".", false},
    {"x.mpp3", false},
    {"x..mp3", true},
    {"x.mp.mp3", true},
    {"caf\xe9.mp3", true},  // not valid UTF-8: bytes are bytes
    {"\xff.mp4p", true},
    {"dir.mp3/\n", true},
};

// The original selection rule run by a regular-expression engine, to prove the hand-written test
// equivalent: ".+\.mp3", ".+\.mp4a" or ".+\.mp4p" matching a prefix of the path.
class RegexSelection {
  public:
    // `options`: more of PCRE2's, PCRE2_DOTALL to make a line feed any character.
    explicit RegexSelection(std::uint32_t options = 0) {
        using Context =
            std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)>;
        Context context(pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
        pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
        for (const char* expression : {".+\\.mp3", ".+\\.mp4a", ".+\\.mp4p"}) {
            const std::u32string pattern = widen(expression);
            int error = 0;
            PCRE2_SIZE offset = 0;
            codes_.emplace_back(
                pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              PCRE2_ANCHORED | options, &error, &offset, context.get()),
                &pcre2_code_free);
        }
    }

    bool selects(std::string_view path) const {
        const std::u32string subject = widen(path);
        for (const auto& code : codes_) {
            const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                       subject.size(), 0, 0, data_.get(), nullptr);
            if (rc >= 0) return true;
        }
        return false;
    }

  private:
    static std::u32string widen(std::string_view bytes) {
        std::u32string wide;
        for (unsigned char byte : bytes) wide += static_cast<char32_t>(byte);
        return wide;
    }

    std::vector<std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>> codes_;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data_{
        pcre2_match_data_create(1, nullptr), &pcre2_match_data_free};
};

TEST(AudioPath, SelectsByTheTable) {
    const RegexSelection regex;
    for (const auto& [path, selected] : kPathCases) {
        EXPECT_EQ(isAudioPath(path), selected) << "path '" << path << "'";
        EXPECT_EQ(regex.selects(path), selected)
            << "the table itself is wrong for '" << path << "'";
    }
}

// Every string of one to six characters drawn from `alphabet`, shortest first.
std::vector<std::string> everyShortString(const std::string& alphabet) {
    std::vector<std::string> all, strings = {""};
    for (int length = 1; length <= 6; ++length) {
        std::vector<std::string> longer;
        for (const std::string& s : strings)
            for (char c : alphabet) longer.push_back(s + c);
        strings = std::move(longer);
        all.insert(all.end(), strings.begin(), strings.end());
    }
    return all;
}

// Every string of up to six characters from the characters that matter agrees with the
// expressions.
TEST(AudioPath, AgreesWithTheExpressionsOnEveryShortString) {
    const RegexSelection regex;
    for (const std::string& s : everyShortString(".mp34a\nM"))
        ASSERT_EQ(isAudioPath(s), regex.selects(s)) << "path '" << s << "'";
}

// A name selected but for a line feed is the expressions' match once '.' takes a line feed too,
// and never a selected one.
TEST(AudioPath, TellsANameSelectedButForALineFeed) {
    const RegexSelection anyCharacter(PCRE2_DOTALL);
    EXPECT_TRUE(isAudioPathButForLineFeeds("x\n.mp3"));
    EXPECT_TRUE(isAudioPathButForLineFeeds("\n.mp4a"));
    EXPECT_FALSE(isAudioPathButForLineFeeds("x.mp3\n"));
    for (const std::string& s : everyShortString(".mp3\nx")) {
        ASSERT_EQ(isAudioPath(s) || isAudioPathButForLineFeeds(s), anyCharacter.selects(s))
            << "path '" << s << "'";
        ASSERT_FALSE(isAudioPath(s) && isAudioPathButForLineFeeds(s)) << "path '" << s << "'";
    }
}

}  // namespace
}  // namespace tunewright
