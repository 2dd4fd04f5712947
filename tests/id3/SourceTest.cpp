// Reading from a path and from a stream: the same results, errors for what cannot be read,
// files closed on every way out, streams left open where the tag ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "PrefetchedSource.h"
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

// Two outcomes compared; where they differ, only the place shows (the data of a long frame is in
// them, in hex).
testing::AssertionResult sameOutcome(const std::string& got, const std::string& expected) {
    if (got == expected) return testing::AssertionSuccess();
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first -
        got.begin());
    const std::size_t from = at > 60 ? at - 60 : 0;
    return testing::AssertionFailure()
           << "outcomes differ at " << at << ":\n  got      ..." << got.substr(from, 120)
           << "\n  expected ..." << expected.substr(from, 120);
}

// Reads the file through a PrefetchedSource whose prefix is its first `split` bytes, with its last
// 128 bytes fetched ahead too or not.
std::string readPrefetched(const TempFile& file, const std::string& data, std::size_t split,
                           bool withLast128, id3::FrameData frameData) {
    base::FileDescriptor fd(::open(file.path().c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(fd);
    EXPECT_EQ(::lseek(fd.get(), static_cast<off_t>(split), SEEK_SET), static_cast<off_t>(split));
    std::array<char, 128> last128{};
    if (withLast128) data.copy(last128.data(), 128, data.size() - 128);
    return outcomeOf([&] {
        id3::PrefetchedSource source(file.path().c_str(), std::move(fd),
                                     std::string_view(data).substr(0, split),
                                     withLast128 ? &last128 : nullptr);
        return id3::Reader(source, frameData);
    });
}

TEST_P(BothSources, GiveTheSameResult) {
    const std::string& data = GetParam();
    const TempFile file(data);
    const std::string fromFile = outcomeOf([&] { return id3::Reader(file.path()); });
    EXPECT_EQ(fromFile, outcomeOf([&] { return readStream(data); }));
    EXPECT_NE(fromFile, "");

    // Bytes fetched ahead, ending anywhere: inside the header, inside the tag, where it ends, past
    // it, at the end of the file; the rest comes from the file, both for a whole read and for a
    // values-only one (which passes over long frames by moving the file's offset).
    const std::set<std::size_t> splits = {0, 3, 10, 11, 20, 4096, data.size() - 1, data.size()};
    for (id3::FrameData frameData : {id3::FrameData::All, id3::FrameData::ValuesOnly}) {
        const std::string expected = outcomeOf([&] { return id3::Reader(file.path(), frameData); });
        for (std::size_t split : splits) {
            if (split > data.size()) continue;
            EXPECT_TRUE(sameOutcome(readPrefetched(file, data, split, false, frameData), expected))
                << "split " << split;
            if (data.size() >= 128) {
                EXPECT_TRUE(
                    sameOutcome(readPrefetched(file, data, split, true, frameData), expected))
                    << "split " << split;
            }
        }
    }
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
        // Long frames a values-only read passes over: followed by a frame, by padding, by the
        // end of the file inside the frame.
        tag(3, 0, frame3("APIC", std::string(70000, 'p')) + frame3("TIT2", text(0, "After"))) +
            std::string(3000, 'a'),
        tag(4, 0,
            frame3("TIT2", text(0, "x")) + frame4("PRIV", std::string(40000, 'p')) +
                std::string(500, '\0')),
        (header(3, 0, 0, 100000) + frame3("APIC", std::string(90000, 'p'))).substr(0, 50000),
        // A picture longer than the window, passed over in part by moving the file's offset:
        // followed by a frame, and cut short by the end of the file.
        tag(3, 0, frame3("APIC", std::string(5 << 20, 'p')) + frame3("TIT2", text(0, "After"))),
        (header(3, 0, 0, 6 << 20) + frame3("APIC", std::string(6 << 20, 'p'))).substr(0, 5 << 20),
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
    const TempDir dir;
    const std::string path = dir.path("pipe.mp3");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const id3::Reader reader(path);  // nobody writes: no data, no tag
    EXPECT_FALSE(reader.header());
}

TEST(Source, WideAndUnicodeNamesWork) {
    const TempDir dir;
    const std::string data = tag(3, 0, frame3("TIT2", text(0, "Unicode")));
    const std::filesystem::path unicode =
        std::filesystem::path(dir.root()) / std::filesystem::path(u8"B\u00E9la \u6771\u4EAC.mp3");
    const std::filesystem::path wide = std::filesystem::path(dir.root()) / L"wide-name.mp3";
    for (const std::filesystem::path& name : {unicode, wide}) {
        std::ofstream(name, std::ios::binary) << data;
    }
    EXPECT_EQ(id3::Reader(unicode).getValue("title"), id3::TagValue(id3::Text{U"Unicode"}));
    EXPECT_EQ(id3::Reader(wide).allFrames().size(), 1u);
}

TEST(Source, PrefetchedSourceMovesAcrossTheEndOfThePrefix) {
    const std::string data = "0123456789abcdefghij";
    const TempFile file(data);
    for (std::size_t split = 0; split <= data.size(); ++split) {
        SCOPED_TRACE("split " + std::to_string(split));
        base::FileDescriptor fd(::open(file.path().c_str(), O_RDONLY | O_CLOEXEC));
        ::lseek(fd.get(), static_cast<off_t>(split), SEEK_SET);
        id3::PrefetchedSource source(file.path().c_str(), std::move(fd),
                                     std::string_view(data).substr(0, split), nullptr);
        std::string out;
        EXPECT_EQ(source.read(8, out), 8u);
        source.unread(5);  // back to '3'
        EXPECT_EQ(source.get(), '3');
        EXPECT_EQ(source.skip(6), 6u);  // to 'a'
        EXPECT_EQ(source.position(), 10u);
        source.hintReadAhead(100);
        EXPECT_EQ(source.read(4, out), 4u);
        source.unread(2);
        EXPECT_EQ(source.position(), 12u);
        EXPECT_EQ(source.read(100, out), 8u);  // 'c' to the end
        EXPECT_EQ(source.get(), -1);
        EXPECT_EQ(source.position(), 20u);
        EXPECT_EQ(out, "01234567abcdcdefghij");
    }
}

// A stretch read at an offset: from the file's start whatever was read before, the position
// left as it was, fewer bytes past the end; from the prefix or the file, wherever it lies.
TEST(Source, ReadAtReadsFromTheFilesStartAndLeavesThePosition) {
    const std::string data = "0123456789abcdefghij";
    const TempFile file(data);
    const struct {
        std::uint64_t offset;
        std::size_t count;
        std::string stretch;
    } cases[] = {{0, 4, "0123"}, {6, 6, "6789ab"}, {16, 10, "ghij"}, {20, 4, ""}, {99, 4, ""}};
    for (std::size_t split : {std::size_t{0}, std::size_t{8}, data.size()}) {
        SCOPED_TRACE("split " + std::to_string(split));
        base::FileDescriptor fd(::open(file.path().c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::lseek(fd.get(), static_cast<off_t>(split), SEEK_SET),
                  static_cast<off_t>(split));
        id3::PrefetchedSource prefetched(file.path().c_str(), std::move(fd),
                                         std::string_view(data).substr(0, split), nullptr);
        id3::FileSource whole(file.path().c_str());
        for (id3::ByteSource* source :
             {static_cast<id3::ByteSource*>(&prefetched), static_cast<id3::ByteSource*>(&whole)}) {
            std::string read;
            EXPECT_EQ(source->read(3, read), 3u);
            for (const auto& [offset, count, stretch] : cases) {
                std::string out(count + 1, '<');
                const std::size_t got = source->readAt(offset, count, out.data());
                EXPECT_EQ(got, stretch.size()) << offset;
                // Nothing is written past what was read.
                EXPECT_EQ(out, stretch + std::string(count + 1 - got, '<')) << offset;
            }
            EXPECT_EQ(source->position(), 3u);
            EXPECT_EQ(source->read(3, read), 3u);
            EXPECT_EQ(read, "012345");
        }
    }
}

TEST(Source, PrefetchedSourceClosesItsFile) {
    const TempFile good(tag(3, 0, frame3("TIT2", text(0, "x"))));
    const TempFile bad(header(3, 0, 0, 100) + "TIT2");
    const std::size_t before = openDescriptors();
    for (const TempFile* file : {&good, &bad}) {
        base::FileDescriptor fd(::open(file->path().c_str(), O_RDONLY | O_CLOEXEC));
        try {
            id3::PrefetchedSource source(file->path().c_str(), std::move(fd), {}, nullptr);
            id3::Reader reader(source);
        } catch (const id3::Id3Error&) {
        }
    }
    EXPECT_EQ(openDescriptors(), before);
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
