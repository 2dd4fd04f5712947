// Every error the reader throws says where reading stopped: the byte offset in the file or
// stream, counted as the bytes stand there (stuffed zeros included), beside the unchanged message.
#include <gtest/gtest.h>

#include <sstream>

#include "Errors.h"
#include "Readings.h"
#include "TagBytes.h"
#include "TempDir.h"

using namespace tunewright::test;

namespace {

struct OffsetCase {
    const char* name;
    std::string data;
    std::string kind, message;
    std::uint64_t offset;
};

// The error that reading `read` ends with, as kind, message and offset.
template <typename Read>
std::tuple<std::string, std::string, std::uint64_t> errorFrom(Read read) {
    try {
        read();
    } catch (const id3::Error& e) {
        return {e.kind(), e.what(), e.offset()};
    }
    return {"(no error)", "", 0};
}

class ErrorOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(ErrorOffset, IsWhereReadingStoppedInFileAndStreamAlike) {
    const OffsetCase& c = GetParam();
    const auto expected = std::tuple(c.kind, c.message, c.offset);
    EXPECT_EQ(errorFrom([&] { readStream(c.data); }), expected) << "stream";
    const TempFile file(c.data);
    EXPECT_EQ(errorFrom([&] { id3::Reader{file.path()}; }), expected) << "file";
}

const std::string kStuffedFrame =
    "TIT2" + bigEndian(6, 4) + bytes({0, 0}) + bytes({0, 0xFF, 0, 0xFF, 0, 0x41, 0x42});

INSTANTIATE_TEST_SUITE_P(
    Reader, ErrorOffset,
    testing::Values(
        // After the ten header bytes, which name the version.
        OffsetCase{"Version", header(5, 0, 0, 0), "Id3Error", "Unsupported major version: 5", 10},
        // The frame header was read; its data would run past the tag.
        OffsetCase{"LongRead", header(3, 0, 0, 20) + frame3("TIT2", text(0, std::string(30, 'x'))),
                   "Id3Error", "Long read (rev3data): (31 > 10)", 20},
        // The data ends four bytes into the frame header.
        OffsetCase{"ShortRead", header(3, 0, 0, 100) + "TIT2", "Id3Error",
                   "Short read (rev3head): (0 < 6)", 14},
        // Seven stuffed bytes were taken for six: the offset counts them as the file holds them.
        OffsetCase{"ShortReadWhileUnstuffing", header(3, 0, 0x80, 16) + kStuffedFrame, "Id3Error",
                   "Short read (rev3data): (5 < 6)", 27},
        // Values are made once a frame is read: the offset is the frame's end.
        OffsetCase{"Decode", tag(3, 0, frame3("TIT2", text(3, "\xFF")) + frame3("TALB", "x")),
                   "decode", "Frame TIT2: invalid UTF-8 byte FF at byte 0 of its text", 22},
        OffsetCase{"Inflate", tag(4, 0, frame4("TIT2", "not zlib", 0x0008)), "inflate",
                   "Frame TIT2: compressed data does not inflate (zlib: incorrect header check)",
                   28}),
    [](const auto& info) { return info.param.name; });

TEST(ErrorOffset, CountsFromTheStreamPositionWhereReadingBegan) {
    std::istringstream stream("junk!" + header(5, 0, 0, 0));
    stream.seekg(5);
    const auto error = errorFrom([&] { id3::Reader{stream}; });
    EXPECT_EQ(std::get<2>(error), 10u);
}

TEST(ErrorOffset, IsZeroForAFileThatCannotBeOpened) {
    EXPECT_EQ(errorFrom([] { id3::Reader{"/nonexistent-folder/song.mp3"}; }),
              std::tuple(std::string("open"),
                         std::string("Cannot open /nonexistent-folder/song.mp3: "
                                     "No such file or directory"),
                         std::uint64_t{0}));
}

}  // namespace
