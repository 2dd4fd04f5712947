// tagdump's JSON: value forms, key order, error kinds, and the program's lines and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "Readings.h"
#include "TagBytes.h"
#include "TempDir.h"
#include "tools/TagJson.h"

using namespace tunewright::test;
using tagdump::Json;

namespace {

TEST(TagJson, ValueForms) {
    EXPECT_EQ(tagdump::valueJson(std::nullopt).dump(), "null");
    EXPECT_EQ(tagdump::valueJson(id3::TagValue(id3::Text{U"Caf\u00E9 \U0001F3B5"})).dump(),
              "{\"text\":\"Caf\xC3\xA9 \xF0\x9F\x8E\xB5\"}");
    // The length 3 is passed because the data starts with a zero byte, where a plain C string
    // would end.
    EXPECT_EQ(tagdump::valueJson(id3::TagValue(id3::Bytes{std::string("\x00\xAB\xff", 3)})).dump(),
              R"({"bytes":"00abff"})");
    EXPECT_EQ(
        tagdump::valueJson(id3::TagValue(id3::TagList{id3::Text{U"a"}, id3::Bytes{"b"}})).dump(),
        R"({"list":[{"text":"a"},{"bytes":"62"}]})");
    EXPECT_EQ(tagdump::valueJson(id3::TagValue(id3::TagList{})).dump(), R"({"list":[]})");
}

TEST(TagJson, StrayCodePointsStayValidUtf8) {
    // D800 is a lone surrogate, which UTF-8 cannot encode, so U+FFFD (EF BF BD) takes its place.
    // Both literals are split before the b, which would otherwise be read as one more hex digit of
    // the escape.
    const Json j =
        tagdump::valueJson(id3::TagValue(id3::Text{U"a\xD800"
                                                   U"b"}));
    EXPECT_EQ(j["text"].get<std::string>(),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(TagJson, ReaderFormHasTheKeysInOrder) {
    const TempFile file(tag(3, 0, frame3("TIT2", text(0, "Song")) + frame3("APIC", "pic")));
    const Json j = tagdump::fileJson(file.path());
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"path", "version", "frames", "labels"}));
    EXPECT_EQ(j["path"], file.path().string());
    EXPECT_EQ(j["version"].dump(), "[3,0]");
    // raw_len counts the encoding byte too, so "Song" gives 1 + 4 = 5. A frame without a value is
    // still listed, with null. Comparing the dumped text pins the order of the inner keys as well.
    EXPECT_EQ(
        j["frames"].dump(),
        R"([{"id":"TIT2","value":{"text":"Song"},"raw_len":5},{"id":"APIC","value":null,"raw_len":3}])");
    EXPECT_EQ(
        j["labels"].dump(),
        R"({"album":null,"performer":null,"title":{"text":"Song"},"track":null,"year":null,"genre":null,"comment":null})");
}

TEST(TagJson, NoTagHasNullVersion) {
    const TempFile file("not a tag at all");
    EXPECT_TRUE(tagdump::fileJson(file.path())["version"].is_null());
}

TEST(TagJson, ErrorKindsAndOffsets) {
    const TempFile id3Error(header(5, 0, 0, 0));
    const TempFile decodeError(tag(3, 0, frame3("TIT2", text(3, "\xFF"))));
    const TempFile inflateError(tag(4, 0, frame4("TIT2", "not zlib", 0x0008)));
    // The cases hold only paths, so the TempFile objects above must stay in scope: their
    // destructors remove the files. A tag header and a frame header take 10 bytes each. The
    // refused version therefore stops at 10, the text at 10 + 10 + 2 = 22 (an encoding byte and
    // FF, which is never valid UTF-8), and the inflating at 10 + 10 + 8 = 28.
    const struct {
        std::filesystem::path path;
        std::string kind;
        int offset;  // where reading stopped
    } cases[] = {{id3Error.path(), "Id3Error", 10},
                 {"/nonexistent/file.mp3", "open", 0},
                 {decodeError.path(), "decode", 22},
                 {inflateError.path(), "inflate", 28}};
    for (const auto& [path, kind, offset] : cases) {
        const Json j = tagdump::fileJson(path);
        std::vector<std::string> keys;
        for (const auto& [key, value] : j.items()) keys.push_back(key);
        // An error replaces version, frames and labels altogether, so no half-read tag is reported
        // beside it.
        EXPECT_EQ(keys, (std::vector<std::string>{"path", "error"}));
        EXPECT_EQ(j["error"]["kind"], kind);
        EXPECT_FALSE(j["error"]["message"].get<std::string>().empty());
        EXPECT_EQ(j["error"]["offset"], offset) << kind;
        std::vector<std::string> errorKeys;
        for (const auto& [key, value] : j["error"].items()) errorKeys.push_back(key);
        EXPECT_EQ(errorKeys, (std::vector<std::string>{"kind", "message", "offset"}));
    }
    EXPECT_EQ(tagdump::fileJson(id3Error.path())["error"]["message"],
              "Unsupported major version: 5");
}

// Runs tagdump with the arguments; gives its standard output and exit status.
std::pair<std::string, int> runTagdump(const std::string& arguments) {
    // The shell splits the arguments at spaces, which is how one string can name several files.
    // Standard error is dropped, so the tests see only what goes to standard output.
    const std::string command = std::string(TAGDUMP_PROGRAM) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    // A program ended by a signal has no exit status; -1 cannot be mistaken for a real one, which
    // lies in 0 to 255.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(TagDumpProgram, PrintsOneLinePerFileInOrderAndExitsZero) {
    const TempFile good(tag(3, 0, frame3("TIT2", text(0, "Song"))));
    const TempFile bad(header(9, 0, 0, 0));
    // The unreadable file stands in the middle, so the third line shows that the program carries
    // on after an error.
    const auto [out, status] =
        runTagdump(good.path().string() + " /nonexistent/x.mp3 " + bad.path().string());
    EXPECT_EQ(status, 0);
    std::istringstream lines(out);
    std::vector<Json> parsed;
    for (std::string line; std::getline(lines, line);) parsed.push_back(Json::parse(line));
    // This has to be an ASSERT, since the lines below index into the vector.
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0]["labels"]["title"]["text"], "Song");
    EXPECT_EQ(parsed[1]["error"]["kind"], "open");
    EXPECT_EQ(parsed[2]["error"]["message"], "Unsupported major version: 9");
}

TEST(TagDumpProgram, UsageErrorsExitTwo) {
    EXPECT_EQ(runTagdump("").second, 2);
    EXPECT_EQ(runTagdump("--bogus file.mp3").second, 2);
    // A lone "--" names no file, so it counts as a usage error like the empty command line.
    EXPECT_EQ(runTagdump("--").second, 2);
    EXPECT_EQ(runTagdump("--help").second, 0);
}

}  // namespace
