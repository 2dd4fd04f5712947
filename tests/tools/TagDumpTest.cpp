// tagdump's JSON: value forms, key order, error kinds, and the program's lines and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CostProbes.h"
#include "PathText.h"
#include "Readings.h"
#include "TagBytes.h"
#include "TagJson.h"
#include "TempDir.h"
#include "Version.h"

using namespace tunewright::test;
using Json = nlohmann::ordered_json;

namespace {

// The optional becomes the pointer writeValue takes: the address of the held value, or nullptr for
// an empty optional, which ValueForms expects to come out as "null".
std::string valueText(const std::optional<id3::TagValue>& value) {
    std::ostringstream out;
    tagdump::writeValue(out, value ? &*value : nullptr);
    return out.str();
}

// Json::parse throws on anything but one complete JSON document in valid UTF-8, so each test that
// goes through here also checks that the whole output is well formed. The ordered_json type keeps
// keys as they were written, which the key order checks rely on.
Json fileJson(const std::filesystem::path& path) {
    std::ostringstream out;
    tagdump::writeFile(out, path);
    return Json::parse(out.str());
}

TEST(TagJson, ValueForms) {
    EXPECT_EQ(valueText(std::nullopt), "null");
    EXPECT_EQ(valueText(id3::TagValue(id3::Text{U"Caf\u00E9 \U0001F3B5"})),
              "{\"text\":\"Caf\xC3\xA9 \xF0\x9F\x8E\xB5\"}");
    // Bytes read as ISO-8859-1 beside their hex: U+0000, U+00AB, U+00FF.
    EXPECT_EQ(valueText(id3::TagValue(id3::Bytes{std::string("\x00\xAB\xff", 3)})),
              R"({"bytes":"00abff","latin1":"\u0000«ÿ"})");
    // A list nests the same forms its elements have on their own: 'b' is byte 0x62, so it shows as
    // "62" beside "b". An empty list stays a list and does not turn into null.
    EXPECT_EQ(valueText(id3::TagValue(id3::TagList{id3::Text{U"a"}, id3::Bytes{"b"}})),
              R"({"list":[{"text":"a"},{"bytes":"62","latin1":"b"}]})");
    EXPECT_EQ(valueText(id3::TagValue(id3::TagList{})), R"({"list":[]})");
}

TEST(TagJson, StrayCodePointsStayValidUtf8) {
    // U+D800 is half of a surrogate pair and has no UTF-8 form, so U+FFFD (EF BF BD) must take its
    // place. The literal is split before the "b" because that letter would otherwise be read as
    // one more hex digit of the escape.
    const Json j =
        Json::parse(valueText(id3::TagValue(id3::Text{U"a\xD800"
                                                      U"b"})));
    EXPECT_EQ(j["text"].get<std::string>(),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(TagJson, TextIsEscapedAsTheJsonLibraryEscapesIt) {
    // Every code point below 0x100 (the control characters among them), then one of each UTF-8
    // length's extremes.
    std::u32string every;
    std::string utf8;
    // Starts at 1, so U+0000 is not in this string; ValueForms covers it as a byte.
    for (char32_t c = 1; c < 0x100; ++c) {
        every += c;
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            // The two-byte UTF-8 form, built by hand so that the expected text does not depend on
            // the writer. For U+00E9: 0xE9 >> 6 is 3, giving C3, and 0xE9 & 0x3F is 0x29, giving
            // A9.
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // The lowest and highest code points of three bytes, then those of four; the next line has
    // their bytes in the same order.
    every += U"\u0800\uFFFF\U00010000\U0010FFFF";
    utf8 += "\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
    EXPECT_EQ(valueText(id3::TagValue(id3::Text{every})), Json({{"text", utf8}}).dump());
}

TEST(TagJson, LongValuesAreWrittenWhole) {
    // Longer than the pieces the writer hands on.
    const std::u32string text(200000, U'\u00E9');
    const Json j = Json::parse(valueText(id3::TagValue(id3::Text{text})));
    // U+00E9 takes two bytes in UTF-8, so 200000 characters must give 400000 bytes; a piece lost
    // or repeated changes the size.
    EXPECT_EQ(j["text"].get<std::string>().size(), 2 * text.size());
    const std::string bytes(100000, '\x5A');
    const Json b = Json::parse(valueText(id3::TagValue(id3::Bytes{bytes})));
    std::string hex;
    for (std::size_t i = 0; i < bytes.size(); ++i) hex += "5a";
    EXPECT_EQ(b["bytes"].get<std::string>(), hex);
    // 0x5A is the ASCII letter Z, the same single byte in ISO-8859-1 and UTF-8, so this form must
    // equal the input.
    EXPECT_EQ(b["latin1"].get<std::string>(), bytes);
}

TEST(TagJson, ReaderFormHasTheKeysInOrder) {
    const TempFile file(tag(3, 0, frame3("TIT2", text(0, "Song")) + frame3("APIC", "pic")));
    const Json j = fileJson(file.path());
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"path", "version", "frames", "labels", "genre_as_tested"}));
    EXPECT_EQ(j["path"], file.path().string());
    EXPECT_EQ(j["version"].dump(), "[3,0]");
    // raw_len counts the frame's body as stored: one encoding byte and four letters make 5 for
    // "Song". The picture keeps its place in the list with a null value.
    EXPECT_EQ(
        j["frames"].dump(),
        R"([{"id":"TIT2","value":{"text":"Song"},"raw_len":5},{"id":"APIC","value":null,"raw_len":3}])");
    // Labels without a frame are present as null, so a reader finds the same seven keys whatever
    // the tag holds.
    EXPECT_EQ(
        j["labels"].dump(),
        R"({"album":null,"performer":null,"title":{"text":"Song"},"track":null,"year":null,"genre":null,"comment":null})");
}

TEST(TagJson, VersionIsTheTagsThatWasRead) {
    const struct {
        const char* what;
        std::string file;
        const char* version;
    } cases[] = {
        {"ID3v2.3", tag(3, 0, frame3("TIT2", text(0, "Song"))), "[3,0]"},
        {"ID3v2.4 before ID3v1",
         tag(4, 0, frame4("TIT2", text(0, "Song"))) + v1({"Song", "", "", "", "", 255}), "[4,0]"},
        {"ID3v1", audio(300) + v1({"Song", "", "", "", "", 255}), "[1,0]"},
        {"ID3v1.1: a track number", audio(300) + v1({"Song", "", "", "", "", 255, 3}), "[1,1]"},
        {"no tag", "not a tag at all", "null"},
    };
    for (const auto& c : cases) {
        const TempFile file(c.file);
        EXPECT_EQ(fileJson(file.path())["version"].dump(), c.version) << c.what;
    }
}

// ID3v1 fields are bytes: each is shown in hex and as ISO-8859-1 text, in the frames and labels.
TEST(TagJson, Id3v1ValuesReadAsLatin1BesideTheirBytes) {
    const TempFile file(audio(300) + v1({"Caf\xE9", "Bj\xF6rk", "", "1997", "", 13}));
    const Json j = fileJson(file.path());
    // raw_len is the width of the ID3v1 field, not of the value: "Café" is 4 bytes out of a field
    // of 30. The genre is stored as the single byte 13 but shown by its name, hence three bytes of
    // value beside a raw_len of 1. The empty album and comment give no entry.
    EXPECT_EQ(
        j["frames"].dump(),
        R"([{"id":"v1title","value":{"bytes":"436166e9","latin1":"Café"},"raw_len":30},)"
        R"({"id":"v1performer","value":{"bytes":"426af6726b","latin1":"Björk"},"raw_len":30},)"
        R"({"id":"v1year","value":{"bytes":"31393937","latin1":"1997"},"raw_len":4},)"
        R"({"id":"v1genre","value":{"bytes":"506f70","latin1":"Pop"},"raw_len":1}])");
    EXPECT_EQ(j["labels"]["performer"].dump(), R"({"bytes":"426af6726b","latin1":"Björk"})");
}

// The names the genre test matches: "(n)" references named from the table, one per string of a
// list, "None" for no genre or a reference past the table.
TEST(TagJson, GenreAsTheFilterTestsIt) {
    // A reference is named when it is the whole string: "(17)" gives Rock, "(17)Rock" gives None.
    // The list case passes its length, 4 + 1 + 4 = 9, because the NUL between the strings would
    // otherwise end the literal.
    const struct {
        const char* what;
        std::string file;
        const char* names;
    } cases[] = {
        {"reference", tag(3, 0, frame3("TCON", text(0, "(17)"))), R"(["Rock"])"},
        {"name", tag(3, 0, frame3("TCON", text(0, "Jazz"))), R"(["Jazz"])"},
        {"reference and text", tag(3, 0, frame3("TCON", text(0, "(17)Rock"))), R"(["None"])"},
        {"past the table", tag(3, 0, frame3("TCON", text(0, "(200)"))), R"(["None"])"},
        {"list", tag(4, 0, frame4("TCON", text(3, std::string("(13)\0Jazz", 9)))),
         R"(["Pop","Jazz"])"},
        {"no genre", tag(3, 0, frame3("TIT2", text(0, "Song"))), R"(["None"])"},
        {"ID3v1 genre", audio(300) + v1({"Song", "", "", "", "", 13}), R"(["Pop"])"},
        {"ID3v1 genre past the table", audio(300) + v1({"Song", "", "", "", "", 200}),
         R"(["None"])"},
        {"ID3v1 without a genre", audio(300) + v1({"Song", "", "", "", "", 255}), R"(["None"])"},
        {"no tag", audio(300), R"(["None"])"},
    };
    for (const auto& c : cases) {
        const TempFile file(c.file);
        EXPECT_EQ(fileJson(file.path())["genre_as_tested"].dump(), c.names) << c.what;
    }
}

// The bytes a "path_bytes" string of hex digits stands for.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    // Takes two digits a step, so "e9" becomes the byte 0xE9. Comparing i + 1 with the size,
    // rather than i with size() - 1, keeps an empty string from wrapping around.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

TEST(TagJson, APathThatIsNotUtf8IsGivenAsItsBytes) {
    const TempDir dir;
    const struct {
        std::string name;
        bool utf8;
    } cases[] = {
        {"caf\xe9.mp3", false},       // ISO-8859-1
        {"caf\\xe9.mp3", true},       // a backslash of its own, which an escape would confuse
        {"caf\xc3\xa9.mp3", true},    // UTF-8
        {"\xff\xfe\\\".mp3", false},  // JSON's own escapes among the bad bytes
    };
    for (const auto& c : cases) {
        dir.file(c.name, tag(3, 0, frame3("TIT2", text(0, "Song"))));
        // The first path exists and gives the reader form; the second lies under a folder never
        // created and gives the error form. Both must name the path by the same rule.
        for (const std::string& path : {dir.path(c.name), dir.path("missing/" + c.name)}) {
            const Json j = fileJson(path);
            std::string given;
            if (c.utf8) {
                EXPECT_FALSE(j.contains("path_bytes")) << c.name;
                given = j["path"].get<std::string>();
            } else {
                EXPECT_FALSE(j.contains("path")) << c.name;
                given = fromHex(j["path_bytes"].get<std::string>());
            }
            EXPECT_EQ(given, path) << c.name;
            // Whichever key is used, it comes first in the object.
            EXPECT_EQ(j.begin().key(), c.utf8 ? "path" : "path_bytes");
            if (j.contains("error")) {  // a message names the path as the other programs show it
                EXPECT_NE(j["error"]["message"].get<std::string>().find(base::displayText(path)),
                          std::string::npos)
                    << j.dump();
            }
        }
        // Reading the title proves that the file was opened by its exact bytes, even where the
        // name is not UTF-8.
        EXPECT_EQ(fileJson(dir.path(c.name))["labels"]["title"]["text"], "Song") << c.name;
    }
}

TEST(TagJson, ATagThatRunsOutOfMemoryGetsAnErrorOfItsOwn) {
    constexpr std::size_t kMiB = 1024 * 1024;
    const TempFile large(tag(3, 0, frame3("TIT2", text(0, std::string(2 * kMiB, 't')))));
    const TempFile small(tag(3, 0, frame3("TIT2", text(0, "Song"))));
    std::ostringstream largeLine;
    std::ostringstream smallLine;
    {
        // Lives just for the two writes, so building the files before it and parsing after it are
        // not affected. The large title is 2 MiB, twice the size given here.
        const FailingAllocations failing(kMiB);
        tagdump::writeFile(largeLine, large.path());
        // Written after the large file and under the same limit: running out of memory on one file
        // must not spoil the next.
        tagdump::writeFile(smallLine, small.path());
    }
    // The error must be the whole line. Anything written before memory ran out would make the
    // parse throw or the text differ. The offset is null, unlike the numbers in
    // ErrorKindsAndOffsets.
    EXPECT_EQ(
        Json::parse(largeLine.str()).dump(),
        Json({{"path", large.path().string()},
              {"error", {{"kind", "memory"}, {"message", "out of memory"}, {"offset", nullptr}}}})
            .dump());
    EXPECT_EQ(Json::parse(smallLine.str())["labels"]["title"]["text"], "Song");
}

TEST(TagJson, PicturesArePassedOverAndTheirLengthGiven) {
    constexpr std::size_t kPicture = 20 * 1024 * 1024;  // past the budget of a full read
    const TempFile file(
        tag(3, 0, frame3("APIC", std::string(kPicture, 'p')) + frame3("TIT2", text(0, "Song"))));
    Json j;
    {
        // Made after the file is written, so the test's own 20 MiB strings are allocated outside
        // its scope. The bound is 20 / 4 = 5 MiB, which a reader holding the picture whole would
        // pass.
        const AllocationProbe probe;
        j = fileJson(file.path());
        EXPECT_LT(probe.peak(), kPicture / 4);  // the window the file is read through
    }
    EXPECT_EQ(j["frames"][0].dump(), R"({"id":"APIC","value":null,"raw_len":20971520})");
    EXPECT_EQ(j["labels"]["title"]["text"], "Song");
}

TEST(TagJson, ErrorKindsAndOffsets) {
    // A header alone, refused for its major version: reading stops after its 10 bytes.
    const TempFile id3Error(header(5, 0, 0, 0));
    // Encoding 3 is UTF-8, where the byte FF never occurs. The offset is the frame's end: 10 for
    // the tag header, 10 for the frame header, 2 for the body, so 22.
    const TempFile decodeError(tag(3, 0, frame3("TIT2", text(3, "\xFF"))));
    // The flag 0x0008 marks an ID3v2.4 frame as compressed, but its 8 bytes are no zlib stream: 10
    // + 10 + 8 = 28.
    const TempFile inflateError(tag(4, 0, frame4("TIT2", "not zlib", 0x0008)));
    const struct {
        std::filesystem::path path;
        std::string kind;
        int offset;  // where reading stopped
    } cases[] = {{id3Error.path(), "Id3Error", 10},
                 {"/nonexistent/file.mp3", "open", 0},
                 {decodeError.path(), "decode", 22},
                 {inflateError.path(), "inflate", 28}};
    for (const auto& [path, kind, offset] : cases) {
        const Json j = fileJson(path);
        std::vector<std::string> keys;
        for (const auto& [key, value] : j.items()) keys.push_back(key);
        // An error takes the place of all the reader form's keys but the path.
        EXPECT_EQ(keys, (std::vector<std::string>{"path", "error"}));
        EXPECT_EQ(j["error"]["kind"], kind);
        EXPECT_FALSE(j["error"]["message"].get<std::string>().empty());
        EXPECT_EQ(j["error"]["offset"], offset) << kind;
        std::vector<std::string> errorKeys;
        for (const auto& [key, value] : j["error"].items()) errorKeys.push_back(key);
        EXPECT_EQ(errorKeys, (std::vector<std::string>{"kind", "message", "offset"}));
    }
    EXPECT_EQ(fileJson(id3Error.path())["error"]["message"], "Unsupported major version: 5");
}

// Runs tagdump with the arguments through the shell; gives its standard output and exit status.
// Standard error is dropped unless the arguments redirect it.
std::pair<std::string, int> runTagdump(const std::string& arguments, bool dropErrors = true) {
    // The arguments reach the shell unquoted, which lets a test add redirections; a path with a
    // space in it would be split in two.
    const std::string command =
        std::string(TAGDUMP_PROGRAM) + " " + arguments + (dropErrors ? " 2>/dev/null" : "");
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Reads to the end of the output before pclose, so the program is never left writing to a
    // closed pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not an exit code. A shell ended by a signal gives -1, which no
    // test expects.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(TagDumpProgram, PrintsOneLinePerFileInOrderAndExitsZero) {
    const TempFile good(tag(3, 0, frame3("TIT2", text(0, "Song"))));
    const TempFile bad(header(9, 0, 0, 0));
    const auto [out, status] =
        runTagdump(good.path().string() + " /nonexistent/x.mp3 " + bad.path().string());
    // Two of the three files fail, yet the status is 0: a file's error is told in its own line,
    // not by the exit status.
    EXPECT_EQ(status, 0);
    std::istringstream lines(out);
    std::vector<Json> parsed;
    // Each line is parsed by itself, so an object spread over several lines would throw here.
    for (std::string line; std::getline(lines, line);) parsed.push_back(Json::parse(line));
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0]["labels"]["title"]["text"], "Song");
    EXPECT_EQ(parsed[1]["error"]["kind"], "open");
    EXPECT_EQ(parsed[2]["error"]["message"], "Unsupported major version: 9");
}

TEST(TagDumpProgram, UsageErrorsExitTwo) {
    // No arguments, an unknown option, and an end of options with no file after it are the three
    // usage errors.
    EXPECT_EQ(runTagdump("").second, 2);
    EXPECT_EQ(runTagdump("--bogus file.mp3").second, 2);
    EXPECT_EQ(runTagdump("--").second, 2);
    EXPECT_EQ(runTagdump("--help").second, 0);
    EXPECT_EQ(runTagdump("--version"),
              std::make_pair("tunewright-tagdump " + std::string(tunewright::kVersion) + "\n", 0));
    // Standard error is dropped here, so the help text must come on standard output.
    EXPECT_NE(runTagdump("--help").first.find("Exit status:"), std::string::npos);
}

// The shell applies redirections from left to right: 2>&1 first points standard error at the pipe,
// then standard output alone moves to /dev/full. The other way round, both would go to the device
// and the message would be lost. dropErrors is false because "2>/dev/null" would otherwise be
// added at the end of the command.
TEST(TagDumpProgram, AFailedWriteIsReportedAndExitsOne) {
    const TempFile good(tag(3, 0, frame3("TIT2", text(0, "Song"))));
    // Standard error into the pipe, standard output to a device that is always full.
    const auto [err, status] =
        runTagdump(good.path().string() + " 2>&1 >/dev/full; exit $?", false);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "tunewright-tagdump: cannot write output: No space left on device\n");
}

}  // namespace
