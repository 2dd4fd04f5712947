// Reading from a path and from a stream: the same results, errors for what cannot be read,
// files closed on every way out, streams left open where the tag ended.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "Readings.h"
#include "TagBytes.h"
#include "TempDir.h"

using namespace tunewright::test;

namespace {

std::size_t openDescriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                      std::filesystem::directory_iterator()));
}

class BothSources : public testing::TestWithParam<std::string> {};

TEST_P(BothSources, GiveTheSameResult) {
    const std::string& data = GetParam();
    const TempFile file(data);
    const std::string fromFile = outcomeOf([&] { return id3::Reader(file.path()); });
    EXPECT_EQ(fromFile, outcomeOf([&] { return readStream(data); }));
    EXPECT_NE(fromFile, "");
}

const std::string kStuffed =
    "TIT2" + bigEndian(6, 4) + bytes({0, 0}) + bytes({0, 0xFF, 0, 0xE0, 0xFF, 0, 0xFF, 0, 0x41});

INSTANTIATE_TEST_SUITE_P(
    Source, BothSources,
    testing::Values(
        tag(3, 0, frame3("TIT2", text(0, "Song")) + std::string(100, '\0')) +
            std::string(5000, 'a'),
        tag(4, 0x80, frame4("TIT2", text(0, "A\xFF")) + frame4("APIC", std::string(70000, '\xFF'))),
        // Unstuffing fetches replacement bytes past the tag's declared end.
        header(3, 0, 0x80, 16) + kStuffed + "TAIL", header(3, 0, 0x80, 16) + kStuffed,
        header(3, 0, 0x80, 16) + kStuffed.substr(0, 17), tag(3, 0x80, kStuffed),
        header(3, 0, 0, 1000) + frame3("TIT2", text(0, "x")),
        std::string(1000, 'a') + v1({"Title", "", "", "", "", 3}), std::string(5, 'a'),
        v1({"T", "", "", "", "", 1})),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Source, MissingFileIsAFileAccessErrorNamingPathAndReason) {
    const std::filesystem::path path = "/nonexistent-folder/song.mp3";
    try {
        id3::Reader reader(path);
        FAIL() << "no FileAccessError";
    } catch (const id3::FileAccessError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open /nonexistent-folder/song.mp3: No such file or directory");
    }
}

TEST(Source, DirectoryIsAFileAccessError) {
    const auto dir = std::filesystem::temp_directory_path();
    EXPECT_THROW(id3::Reader{dir}, id3::FileAccessError);
}

TEST(Source, FifoDoesNotHang) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tunewright-fifo-" + std::to_string(::getpid()) + ".mp3");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const id3::Reader reader(path);  // nobody writes: no data, no tag
    EXPECT_FALSE(reader.header());
    std::filesystem::remove(path);
}

TEST(Source, WideAndUnicodeNamesWork) {
    const TempFile file(tag(3, 0, frame3("TIT2", text(0, "Unicode"))));
    const std::filesystem::path unicode =
        file.path().parent_path() / std::filesystem::path(u8"B\u00E9la \u6771\u4EAC.mp3");
    std::filesystem::copy_file(file.path(), unicode,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(id3::Reader(unicode).getValue("title"), id3::TagValue(id3::Text{U"Unicode"}));
    const std::filesystem::path wide = file.path().parent_path() / L"wide-name.mp3";
    std::filesystem::copy_file(file.path(), wide,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(id3::Reader(wide).allFrames().size(), 1u);
    std::filesystem::remove(wide);
    std::filesystem::remove(unicode);
}

TEST(Source, FileIsClosedAfterReadingAndAfterErrors) {
    const TempFile good(tag(3, 0, frame3("TIT2", text(0, "x"))));
    const TempFile bad(header(3, 0, 0, 100) + "TIT2");
    const TempFile v1file(std::string(200, 'a') + v1({"T", "", "", "", "", 1}));
    const std::size_t before = openDescriptors();
    for (int i = 0; i < 20; ++i) {
        id3::Reader a(good.path());
        id3::Reader c(v1file.path());
        EXPECT_THROW(id3::Reader{bad.path()}, id3::Id3Error);
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST(Source, StreamIsReadFromItsPositionAndLeftWhereTheTagEnded) {
    const std::string tagBytes = tag(3, 0, frame3("TIT2", text(0, "Here")));
    std::istringstream stream("junk!" + tagBytes + "AUDIO");
    stream.seekg(5);
    const id3::Reader reader(stream);
    EXPECT_EQ(reader.getValue("TIT2"), id3::TagValue(id3::Text{U"Here"}));
    EXPECT_TRUE(stream.good());
    std::string rest;
    stream >> rest;
    EXPECT_EQ(rest, "AUDIO");
}

TEST(Source, StreamExceptionMaskIsHonouredAfterwardsButNotDuringReading) {
    std::istringstream stream(header(3, 0, 0, 100) + "TIT2");
    stream.exceptions(std::ios::failbit | std::ios::badbit);
    EXPECT_THROW(id3::Reader{stream}, id3::Id3Error);
    EXPECT_EQ(stream.exceptions(), std::ios::failbit | std::ios::badbit);
}

}  // namespace
