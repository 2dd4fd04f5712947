// The ID3v2 header, its flags and the extended headers.
#include <gtest/gtest.h>

#include "Readings.h"
#include "TagBytes.h"
#include "V2Header.h"

using namespace tunewright::test;

namespace {

struct FlagCase {
    const char* name;
    int major;
    int flags;
    bool unsynchronized, experimental, footer;
    std::optional<bool> compressed;
};

class HeaderFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(HeaderFlags, AreRecordedByVersion) {
    const FlagCase& c = GetParam();
    // Version 3 and 4 with 0x40 need an extended header; give them an empty one.
    std::string ext;
    if (c.major == 3 && (c.flags & 0x40)) ext = bigEndian(0, 4);
    if (c.major == 4 && (c.flags & 0x40)) ext = syncsafe(4);
    const auto reader = readStream(header(c.major, 7, c.flags, ext.size()) + ext);
    ASSERT_TRUE(reader.header());
    const id3::Header& h = *reader.header();
    EXPECT_EQ(h.majorVersion, c.major);
    EXPECT_EQ(h.revision, 7);
    EXPECT_EQ(h.flags, c.flags);
    EXPECT_EQ(h.size, ext.size());
    EXPECT_EQ(h.bUnsynchronized, c.unsynchronized);
    EXPECT_EQ(h.bExperimental, c.experimental);
    EXPECT_EQ(h.bFooter, c.footer);
    EXPECT_EQ(h.bCompressed, c.compressed);
}

INSTANTIATE_TEST_SUITE_P(
    V2Header, HeaderFlags,
    testing::Values(FlagCase{"None2", 2, 0x00, false, false, false, std::nullopt},
                    FlagCase{"All2", 2, 0xFF, true, false, false, true},
                    FlagCase{"Unsync3", 3, 0x80, true, false, false, std::nullopt},
                    FlagCase{"All3", 3, 0xFF, true, true, false, std::nullopt},
                    FlagCase{"Experimental4", 4, 0x20, false, true, false, std::nullopt},
                    FlagCase{"Footer4", 4, 0x10, false, false, true, std::nullopt},
                    FlagCase{"Footer3Ignored", 3, 0x10, false, false, false, std::nullopt},
                    FlagCase{"All4", 4, 0xFF, true, true, true, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(V2Header, SizeIsSyncsafeWithoutMaskingTopBits) {
    // 0x80 in the last byte adds 128 to the size: the tag claims 128 + 1 bytes.
    const auto data = "ID3" + bytes({3, 0, 0, 0, 0, 1, 0x81}) + std::string(300, '\0');
    EXPECT_EQ(readStream(data).header()->size, 129u + (1u << 7));
}

TEST(V2Header, ShortDataHasNoTag) {
    for (const std::string& data :
         {std::string(), std::string("ID3"), std::string("ID3\3\0\0\0\0\0", 9)}) {
        const auto reader = readStream(data);
        EXPECT_FALSE(reader.header());
        EXPECT_TRUE(reader.allFrames().empty());
    }
}

TEST(V2Header, TagExtentCountsHeaderAndFooter) {
    const struct {
        const char* what;
        std::string firstBytes;
        std::optional<std::uint64_t> extent;
    } cases[] = {
        {"v3", header(3, 0, 0, 1000), 1010},
        {"v4 with a footer", header(4, 0, 0x10, 1000), 1020},
        {"v3 ignores the footer flag", header(3, 0, 0x10, 1000), 1010},
        {"syncsafe size", header(3, 0, 0, 0x0FFFFFFF), 0x0FFFFFFF + 10},
        {"more than ten bytes", header(2, 0, 0, 5) + "abcde", 15},
        {"no header", "ID4" + header(3, 0, 0, 5).substr(3), std::nullopt},
        {"too short", header(3, 0, 0, 5).substr(0, 9), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(id3::tagExtent(c.firstBytes), c.extent) << c.what;
}

TEST(V2Header, UnsupportedMajorVersion) {
    EXPECT_EQ(errorOf(header(5, 0, 0, 0)), "Unsupported major version: 5");
    EXPECT_EQ(errorOf(header(1, 0, 0, 0)), "Unsupported major version: 1");
    EXPECT_EQ(errorOf(header(0x20, 0, 0, 0)), "Unsupported major version: 32");
}

TEST(V2Header, EmptyTagHasHeaderAndNoFrames) {
    const auto reader = readStream(header(3, 0, 0, 0) + "audio");
    ASSERT_TRUE(reader.header());
    EXPECT_TRUE(reader.allFrames().empty());
}

TEST(V2Header, TagSizeBeyondTheDataIsAShortRead) {
    // A file of about 1 KB whose header claims a 200 MB tag: the frame that is there is read,
    // the next frame id is missing.
    const std::string frame = frame3("TIT2", text(0, "Song") + std::string(900, 'x'));
    EXPECT_EQ(errorOf(header(3, 0, 0, 200u << 20) + frame), "Short read (rev3id): (0 < 4)");
    // A frame claiming 90 MB of which 1000 bytes are there. A picture passed over is a short
    // read; a frame whose data would be held is refused before its data is read.
    const std::string big = bigEndian(90u << 20, 4) + bytes({0, 0}) + std::string(1000, 'x');
    const std::string shortRead = "Short read (rev3data): (1000 < 94371840)";
    const struct {
        std::string id;
        id3::FrameData frameData;
        std::string error;
    } cases[] = {
        {"APIC", id3::FrameData::ValuesOnly, shortRead},
        {"APIC", id3::FrameData::AllValues, shortRead},
        {"APIC", id3::FrameData::All, "Frame data too long (APIC): (94371840 > 16777216)"},
        {"TIT2", id3::FrameData::ValuesOnly, "Frame data too long (TIT2): (94371840 > 16777216)"},
        {"TIT2", id3::FrameData::All, "Frame data too long (TIT2): (94371840 > 16777216)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(header(3, 0, 0, 200u << 20) + c.id + big, c.frameData), c.error)
            << c.id << " " << static_cast<int>(c.frameData);
}

struct ExtCase {
    const char* name;
    int major;
    std::string ext;
    std::string error;  // empty: the frame after the extended header is read
};

class ExtendedHeaders : public testing::TestWithParam<ExtCase> {};

TEST_P(ExtendedHeaders, AreSkipped) {
    const ExtCase& c = GetParam();
    const std::string frame =
        c.major == 3 ? frame3("TIT2", text(0, "T")) : frame4("TIT2", text(0, "T"));
    const std::string data = tag(c.major, 0x40, c.ext + frame);
    if (!c.error.empty()) {
        EXPECT_EQ(errorOf(data), c.error);
        return;
    }
    const auto reader = readStream(data);
    ASSERT_EQ(reader.allFrames().size(), 1u);
    EXPECT_EQ(reader.allFrames()[0].id, "TIT2");
}

INSTANTIATE_TEST_SUITE_P(
    V2Header, ExtendedHeaders,
    testing::Values(
        // Version 3: the size excludes itself.
        ExtCase{"Rev3Six", 3, bigEndian(6, 4) + std::string(6, '\0'), ""},
        ExtCase{"Rev3Ten", 3, bigEndian(10, 4) + std::string(10, '\x01'), ""},
        ExtCase{"Rev3TooLong", 3, bigEndian(1000, 4), "Long read (rev3ehdata): (1000 > 12)"},
        // Version 4: the syncsafe size includes itself.
        ExtCase{"Rev4Six", 4, syncsafe(6) + bytes({1, 0}), ""},
        ExtCase{"Rev4JustTheSize", 4, syncsafe(4), ""},
        ExtCase{"Rev4TooSmall", 4, syncsafe(3), "Extended header too small (rev4ehlen): (3 < 4)"},
        ExtCase{"Rev4TooLong", 4, syncsafe(1000), "Long read (rev4ehdata): (996 > 12)"}),
    [](const auto& info) { return info.param.name; });

TEST(V2Header, ExtendedHeaderFlagWithoutOneReadsTheFrameAsItsSize) {
    // The flag is set but frames start at once: "TIT2" read as a syncsafe size is huge.
    const std::string data = tag(4, 0x40, frame4("TIT2", text(0, "Punk")));
    EXPECT_TRUE(errorOf(data).starts_with("Long read (rev4ehdata): ("));
}

}  // namespace
