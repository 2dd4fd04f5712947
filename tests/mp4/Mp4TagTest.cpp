// MP4 tags from hand-built boxes: the items the run asks for and the length, wherever moov sits;
// and for each malformed kind the error and the offset where reading stopped.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "FileSource.h"
#include "FormatError.h"
#include "Mp4Bytes.h"
#include "Mp4Tag.h"
#include "StreamSource.h"
#include "TagBytes.h"
#include "TagValues.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;

// The offsets expected further down build on this size: the next box starts at 16 and its contents
// at 24.
const std::string kFtyp = box("ftyp", "M4A mp42");  // 16 bytes
// "\xA9" stands in a literal of its own because a hex escape takes in every hex digit after it,
// and would swallow the "a" of "alb" or the "A" of "ART". The genre is stored one higher than its
// ID3 number, so 18 must come back as "(17)". The pairs 1 of 2 and 2 of 10 must answer with their
// first number alone.
const std::string kItems = item(
                               "\xA9"
                               "alb",
                               "Arrival") +
                           item(
                               "\xA9"
                               "ART",
                               "ABBA") +
                           item(
                               "\xA9"
                               "nam",
                               "Dancing Queen") +
                           item(
                               "\xA9"
                               "day",
                               "1976-08-16") +
                           item("gnre", bigEndian(17 + 1, 2), 0) + item("aART", "ABBA") +
                           item("disk", numberPair(1, 2), 0) + item("trkn", numberPair(2, 10), 0) +
                           item(
                               "\xA9"
                               "too",
                               "encoder");

// Turns a null pointer into an empty optional, so that an absent item can be compared like a
// present one and no caller dereferences null. The value is copied out of the tag.
std::optional<id3::TagValue> valueOf(const mp4::Mp4Tag& tag, std::string_view id) {
    const id3::TagValue* value = tag.findValue(id);
    return value ? std::optional<id3::TagValue>(*value) : std::nullopt;
}

// Goes through a real file, unlike the malformed cases below, which use a stream. The source and
// the directory are destroyed on return, so the tag handed back must hold its values itself and
// not read from the source later.
mp4::Mp4Tag readFile(const std::string& bytes) {
    TempDir dir;
    dir.file("x.m4a", bytes);
    id3::FileSource source(dir.path("x.m4a").c_str());
    return mp4::Mp4Tag(source);
}

TEST(Mp4Tag, AnswersTheItemsTheRunAsksFor) {
    // 230500 units at 1000 a second give the 230.5 seconds expected at the end.
    const mp4::Mp4Tag tag =
        readFile(kFtyp + box("moov", timeHeader("mvhd", 1000, 230500) + udta(kItems)) +
                 box("mdat", std::string(1000, 'a')));
    const struct {
        std::string_view id;
        std::optional<id3::TagValue> value;
    } cases[] = {
        {"album", T(U"Arrival")},   {"performer", T(U"ABBA")}, {"title", T(U"Dancing Queen")},
        {"year", T(U"1976-08-16")}, {"genre", T(U"(17)")},     {"TPE2", T(U"ABBA")},
        {"TPOS", T(U"1")},          {"track", T(U"2")},        {"comment", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(valueOf(tag, c.id), c.value) << c.id;
    EXPECT_EQ(tag.seconds(), 230.5);
}

TEST(Mp4Tag, FindsMoovWhereverItSits) {
    // 44100 * 4 units at 44100 a second make 4.0 seconds, shared by the three cases that only move
    // this box.
    const std::string moov = box("moov", timeHeader("mvhd", 44100, 44100 * 4) + udta(item("\xA9"
                                                                                          "ART",
                                                                                          "ABBA")));
    // Each case has the same performer, so a layout that loses the items shows up apart from one
    // that loses the length. The durations are units over units a second: 1800 / 600 is 3.0, 20 /
    // 10 is 2.0. Without an mvhd the track's mdhd answers with 7.0, and a duration of all one bits
    // gives no length while the items still read.
    const struct {
        const char* what;
        std::string bytes;
        std::optional<double> seconds;
    } cases[] = {
        {"first", kFtyp + moov + box("mdat", std::string(5000, 'a')), 4.0},
        {"at the end", kFtyp + box("free", "") + box("mdat", std::string(300000, 'a')) + moov, 4.0},
        {"after a 64-bit mdat", kFtyp + box("mdat", std::string(70000, 'a'), true) + moov, 4.0},
        {"mvhd version 1",
         kFtyp + box("moov", timeHeader("mvhd", 600, 1800, 1) + udta(item("\xA9"
                                                                          "ART",
                                                                          "ABBA"))),
         3.0},
        {"meta without its full-box word",
         kFtyp + box("moov", timeHeader("mvhd", 10, 20) + udta(item("\xA9"
                                                                    "ART",
                                                                    "ABBA"),
                                                               false)),
         2.0},
        {"the length from the track's mdhd",
         kFtyp + box("moov", box("trak", box("mdia", timeHeader("mdhd", 48000, 48000 * 7))) +
                                 udta(item("\xA9"
                                           "ART",
                                           "ABBA"))),
         7.0},
        {"duration unknown",
         kFtyp + box("moov", timeHeader("mvhd", 1000, 0xFFFFFFFF) + udta(item("\xA9"
                                                                              "ART",
                                                                              "ABBA"))),
         std::nullopt},
    };
    for (const auto& c : cases) {
        const mp4::Mp4Tag tag = readFile(c.bytes);
        // An absent performer compares unequal and fails here, with nothing dereferenced.
        EXPECT_EQ(valueOf(tag, "performer"), id3::TagValue(T(U"ABBA"))) << c.what;
        EXPECT_EQ(tag.seconds(), c.seconds) << c.what;
    }
}

TEST(Mp4Tag, RefusesMalformedBoxesWithTheOffsetWhereItStopped) {
    // Claims 28 bytes, 20 of them contents, while the case supplies three. Reading stops at the
    // file's end: 16 + 8 + 3 is 27.
    const std::string moovHeader = bigEndian(8 + 20, 4) + "moov";
    // The offset is the file's end when data runs out, the box's own start when its size is below
    // its header's, and the start of the contents for a moov that is too long. That limit applies
    // to the contents: 17 MiB less the 8-byte header is 17825784, over 16777216. For a bad child
    // it is where the child starts, 85 for the item in ilst.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
        std::uint64_t offset;
    } cases[] = {
        {"no moov", kFtyp + box("mdat", "abc"), "MP4: no \"moov\" box", 27},
        {"empty file", "", "MP4: no \"moov\" box", 0},
        {"box smaller than its header", kFtyp + bigEndian(4, 4) + "free", "MP4: box of 4 bytes",
         16},
        {"mdat past the end", kFtyp + bigEndian(1000, 4) + "mdat" + "abc", "MP4: no \"moov\" box",
         27},
        {"moov past the end", kFtyp + moovHeader + "abc", "MP4: box runs past the end of the file",
         27},
        {"moov too long", kFtyp + bigEndian(17 * 1024 * 1024, 4) + "moov",
         "MP4: \"moov\" too long (17825784 > 16777216)", 24},
        {"child past its parent", kFtyp + box("moov", bigEndian(100, 4) + "udta" + "xx"),
         "MP4: box 'udta' of 100 bytes in 10", 24},
        {"child header cut", kFtyp + box("moov", "abc"),
         "MP4: box header runs past its parent (3 bytes left)", 24},
        {"item past ilst",
         kFtyp + box("moov", udta(bigEndian(64, 4) + "\xA9"
                                                     "ART")),
         "MP4: box '\xA9"
         "ART' of 64 bytes in 8",
         24 + 8 + 8 + 4 + 33 + 8},
    };
    for (const auto& c : cases) {
        // EXPECT_THROW would hide the exception, and both its text and its offset matter here.
        try {
            std::istringstream stream(c.bytes);
            id3::StreamSource source(stream);
            mp4::Mp4Tag tag(source);
            // Reached only if the constructor accepted the bytes.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const flac::FormatError& e) {
            // The right side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(e.what(), c.message + " at offset " + std::to_string(c.offset)) << c.what;
            EXPECT_EQ(e.offset(), c.offset) << c.what;
        }
    }
}

}  // namespace
}  // namespace tunewright
