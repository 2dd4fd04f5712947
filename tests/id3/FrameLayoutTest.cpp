// The three frame layouts, their flag fields, padding, duplicate ids and malformed sizes.
#include <gtest/gtest.h>

#include "Readings.h"
#include "TagBytes.h"

using namespace tunewright::test;

namespace {

// Checks how a reader walks the frames of version 2.2, 2.3 and 2.4 tags. Helpers build a tag from
// bytes, readStream turns it into a reader, and the expectations look at the list from allFrames,
// which keeps the order of the tag. Two parameterised suites run one body over a table each:
// FrameFlags pairs flag bits with the extra fields they announce, FrameErrors pairs a malformed
// tag with its message. Between them the tests separate input that ends the walk quietly from
// input that fails the whole read.
TEST(FrameLayout, Rev2FramesAreReadUntilPadding) {
    const auto reader =
        readStream(tag(2, 0,
                       frame2("TT2", text(0, "Title")) + frame2("TP1", text(0, "Artist")) +
                           std::string(20, '\0')) +
                   "audio");
    ASSERT_EQ(reader.allFrames().size(), 2u);
    const id3::Frame& f = reader.allFrames()[0];
    EXPECT_EQ(f.id, "TT2");
    // One encoding byte and five letters; the six bytes of the frame header are not counted.
    EXPECT_EQ(f.size, 6u);
    EXPECT_EQ(f.flags, 0);
    EXPECT_EQ(f.rawData, text(0, "Title"));
    EXPECT_EQ(reader.allFrames()[1].id, "TP1");
}

TEST(FrameLayout, Rev3And4PlainAndSyncsafeSizes) {
    // The length is above 127 so that the two size codings differ: read as plain big-endian, 00 00
    // 01 48 would be 328 instead of 1 * 128 + 72 = 200.
    const std::string data(200, 'd');  // 200 = 0xC8: syncsafe 00 00 01 48
    const auto v3 = readStream(tag(3, 0, frame3("APIC", data)));
    const auto v4 = readStream(tag(4, 0, frame4("APIC", data)));
    EXPECT_EQ(v3.allFrames().at(0).size, 200u);
    EXPECT_EQ(v4.allFrames().at(0).size, 200u);
    EXPECT_EQ(v3.allFrames().at(0).rawData, data);
    EXPECT_EQ(v4.allFrames().at(0).rawData, data);
}

struct FlagCase {
    const char* name;
    int major;
    int flags;
    std::string fields;  // the flag fields written between the header and the data
    // Bytes expected in rawData once the flag fields are taken off, so without the length of
    // `fields`.
    std::size_t rawLength;
    std::function<void(const id3::Frame&)> check;
};

class FrameFlags : public testing::TestWithParam<FlagCase> {};

// The declared size covers the flag fields as well as the data. For Rev3EncryptedAndGrouped that
// is 2 + 10 = 12, of which rawData keeps the 10 bytes after the fields; a reader that forgot to
// step over them would hand them on as the start of the data.
TEST_P(FrameFlags, SetFieldsAndShortenTheData) {
    const FlagCase& c = GetParam();
    const std::string data = "0123456789";
    const std::string frame = c.major == 3 ? frame3("ZZZZ", data, c.flags, c.fields)
                                           : frame4("ZZZZ", data, c.flags, c.fields);
    const auto reader = readStream(tag(c.major, 0, frame));
    // Fatal on purpose, because indexing an empty list on the next line would be undefined
    // behaviour.
    ASSERT_EQ(reader.allFrames().size(), 1u);
    const id3::Frame& f = reader.allFrames()[0];
    EXPECT_EQ(f.size, data.size() + c.fields.size());
    EXPECT_EQ(f.rawData.size(), c.rawLength);
    EXPECT_EQ(f.rawData, data);
    c.check(f);
}

INSTANTIATE_TEST_SUITE_P(
    FrameLayout, FrameFlags,
    testing::Values(FlagCase{"Rev3StatusFlags", 3, 0xE000, "", 10,
                             [](const id3::Frame& f) {
                                 EXPECT_TRUE(f.bTagAlterPreserve && f.bFileAlterPreserve &&
                                             f.bReadOnly);
                                 EXPECT_EQ(f.flags, -8192);  // 0xE000 as a signed 16-bit number
                             }},
                    FlagCase{"Rev3EncryptedAndGrouped", 3, 0x0060, bytes({0x81, 0x07}), 10,
                             [](const id3::Frame& f) {
                                 EXPECT_TRUE(f.bEncrypted && f.bInGroup);
                                 EXPECT_FALSE(f.bCompressed);
                                 // In version 2.3 the encryption byte comes before the group byte.
                                 // The value 0x81 has its top bit set, so a reader that went
                                 // through a signed char would give -127 here.
                                 EXPECT_EQ(f.encryptionMethod, 0x81);
                                 EXPECT_EQ(f.groupid, 0x07);
                                 // Bit 0x80 is clear in 0x0060, so no size field is read and the
                                 // member stays unset.
                                 EXPECT_FALSE(f.decompressedSize);
                             }},
                    FlagCase{"Rev4StatusFlags", 4, 0x7000, "", 10,
                             [](const id3::Frame& f) {
                                 EXPECT_TRUE(f.bTagAlterPreserve && f.bFileAlterPreserve &&
                                             f.bReadOnly);
                                 EXPECT_FALSE(f.bUnsynchronized);
                                 EXPECT_FALSE(f.datalen);
                             }},
                    FlagCase{"Rev4GroupEncryptLength", 4, 0x0045, bytes({9, 3}) + syncsafe(300), 10,
                             [](const id3::Frame& f) {
                                 // Version 2.4 turns the order round: group byte first, then
                                 // encryption method, then the data length.
                                 EXPECT_EQ(f.groupid, 9);
                                 EXPECT_EQ(f.encryptionMethod, 3);
                                 // The data length is syncsafe like the frame size: 300 is stored
                                 // as 00 00 02 2C, and 2 * 128 + 44 = 300.
                                 EXPECT_EQ(f.datalen, 300u);
                                 EXPECT_FALSE(f.bCompressed);
                             }},
                    FlagCase{"Rev4UnsyncRecordedNotApplied", 4, 0x0002, "", 10,
                             [](const id3::Frame& f) { EXPECT_EQ(f.bUnsynchronized, true); }}),
    [](const auto& info) { return info.param.name; });

TEST(FrameLayout, Rev3WithAllThreeFlagFieldsHasSixBytesLessData) {
    // Compressed data is inflated when the frame is interpreted, so the data is a zlib stream.
    const std::string packed = zlib("0123456789");
    // Four bytes of decompressed size, then the encryption method and the group: the six bytes
    // that the size check below adds to the packed length.
    const std::string fields = bigEndian(1234, 4) + bytes({1, 2});
    const auto reader = readStream(tag(3, 0, frame3("ZZZZ", packed, 0x00E0, fields)));
    const id3::Frame& f = reader.allFrames().at(0);
    EXPECT_EQ(f.size, packed.size() + 6);
    EXPECT_TRUE(f.bCompressed && f.bEncrypted && f.bInGroup);
    // The declared 1234 is kept as written although the stream inflates to 10 bytes; the two are
    // not compared.
    EXPECT_EQ(f.decompressedSize, 1234u);
    EXPECT_EQ(f.encryptionMethod, 1);
    EXPECT_EQ(f.groupid, 2);
    EXPECT_EQ(f.rawData, "0123456789");
}

// Version 2.3 puts a four-byte size before compressed data, while in 2.4 a length field has its
// own flag, 0x0001. Skipping four bytes here would cut off the zlib header and the inflation would
// fail.
TEST(FrameLayout, Rev4CompressedFlagHasNoExtraField) {
    const std::string packed = zlib(text(0, "Inflated"));
    const auto reader = readStream(tag(4, 0, frame4("TIT2", packed, 0x0008)));
    const id3::Frame& f = reader.allFrames().at(0);
    EXPECT_TRUE(f.bCompressed);
    EXPECT_EQ(f.rawData, text(0, "Inflated"));
}

TEST(FrameLayout, DuplicateIdsKeepTheLastInFramesAndBothInAllFrames) {
    const auto reader =
        readStream(tag(3, 0, frame3("TPE1", text(0, "First")) + frame3("TPE1", text(0, "Second"))));
    ASSERT_EQ(reader.allFrames().size(), 2u);
    EXPECT_EQ(reader.allFrames()[0].rawData, text(0, "First"));
    const auto frames = reader.buildFrameMap();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.at("TPE1")->rawData, text(0, "Second"));
    // Comparing addresses shows that the lookup points into the list of the reader and picks the
    // later duplicate, as the map does.
    EXPECT_EQ(reader.frame("TPE1"), &reader.allFrames()[1]);
}

// The leftovers lie within the declared tag size, which makes them a quiet end. When the stream
// itself stops before the tag does, as in StreamEndsInsideTag below, the read fails.
TEST(FrameLayout, FewerBytesThanAFrameHeaderEndTheLoopQuietly) {
    // Five bytes left in a version 2 tag, nine in versions 3 and 4: no frame header fits.
    EXPECT_EQ(readStream(tag(2, 0, frame2("TT2", "ab") + "TT2ab")).allFrames().size(), 1u);
    EXPECT_EQ(readStream(tag(3, 0, frame3("TIT2", "ab") + "TIT2abcde")).allFrames().size(), 1u);
    EXPECT_EQ(readStream(tag(4, 0, frame4("TIT2", "ab") + "TIT2abcde")).allFrames().size(), 1u);
}

TEST(FrameLayout, InvalidIdsEndTheLoopQuietly) {
    for (const std::string& id : {std::string("TIt2"), std::string("TI 2"), std::string(4, '\0'),
                                  bytes({0xFF, 0xFB, 'T', 'I'})}) {
        // A good frame goes first, so a count of 1 shows both that it survives and that the bad id
        // adds nothing and throws nothing.
        const auto reader = readStream(tag(3, 0, frame3("TIT2", "x") + frame3(id, "y")));
        EXPECT_EQ(reader.allFrames().size(), 1u) << id;
    }
}

struct ErrorCase {
    const char* name;
    std::string data;
    std::string message;
};

class FrameErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(FrameErrors, HaveExactMessages) {
    EXPECT_EQ(errorOf(GetParam().data), GetParam().message);
}

// Long reads report wanted > left in the tag, short reads report got < wanted from the stream.
// Rev3SizeBelowFlagFields sets all three flags, which need 4 + 1 + 1 = 6 bytes, but declares 3;
// the trailing x bytes keep the tag long enough that the size check is what fails. In
// Rev3FlagFieldPastTag the declared 4 satisfies that check, and the read of the field then finds 2
// bytes left.
INSTANTIATE_TEST_SUITE_P(
    FrameLayout, FrameErrors,
    testing::Values(
        // A frame whose size runs past the end of the tag (the tag holds 10 bytes of it).
        ErrorCase{"Rev2DataPastTag", tag(2, 0, "TT2" + bigEndian(50, 3) + "0123456789"),
                  "Long read (rev2data): (50 > 10)"},
        ErrorCase{"Rev3DataPastTag",
                  tag(3, 0, "TIT2" + bigEndian(50, 4) + bytes({0, 0}) + "0123456789"),
                  "Long read (rev3data): (50 > 10)"},
        ErrorCase{"Rev4DataPastTag",
                  tag(4, 0, "TIT2" + syncsafe(50) + bytes({0, 0}) + "0123456789"),
                  "Long read (rev4data): (50 > 10)"},
        // The data ends inside the tag.
        ErrorCase{"StreamEndsInsideTag", header(3, 0, 0, 100) + frame3("TIT2", "abc") + "TPE",
                  "Short read (rev3id): (3 < 4)"},
        ErrorCase{"StreamEndsInHead", header(4, 0, 0, 100) + "TIT2" + bytes({0, 0}),
                  "Short read (rev4head): (2 < 6)"},
        // Flag fields that need more bytes than the frame declares.
        ErrorCase{
            "Rev3SizeBelowFlagFields",
            tag(3, 0,
                "TIT2" + bigEndian(3, 4) + bytes({0, 0xE0}) + bigEndian(9, 4) + "ab" + "xxxx"),
            "Frame too small for its flag fields (TIT2): (3 < 6)"},
        ErrorCase{"Rev4SizeBelowFlagFields",
                  tag(4, 0, "TIT2" + syncsafe(2) + bytes({0, 0x01}) + syncsafe(9) + "xxxx"),
                  "Frame too small for its flag fields (TIT2): (2 < 4)"},
        ErrorCase{"Rev3FlagFieldPastTag",
                  tag(3, 0, "TIT2" + bigEndian(4, 4) + bytes({0, 0x80}) + "ab"),
                  "Long read (decompsize): (4 > 2)"}),
    [](const auto& info) { return info.param.name; });

// The frame size of 4 counts unstuffed bytes while 5 are stored. Taking 4 stored bytes would leave
// the 0x41 in front of the next id and lose TPE1.
TEST(FrameLayout, UnsynchronisedTagIsUnstuffedAcrossFrames) {
    // TIT2 data 00 FF E0 41 stuffed as 00 FF 00 E0 41; the tag size counts the stuffed bytes.
    const std::string stuffed =
        "TIT2" + bigEndian(4, 4) + bytes({0, 0}) + bytes({0, 0xFF, 0, 0xE0, 0x41});
    const auto reader = readStream(tag(3, 0x80, stuffed + frame3("TPE1", text(0, "B"))));
    ASSERT_EQ(reader.allFrames().size(), 2u);
    EXPECT_EQ(reader.allFrames()[0].rawData, bytes({0, 0xFF, 0xE0, 0x41}));
    EXPECT_EQ(reader.allFrames()[1].rawData, text(0, "B"));
}

}  // namespace
