// Frame values: encodings, zero stripping, lists, URL, "WXXX", "CDM", comments, inflation.
#include <gtest/gtest.h>

#include <algorithm>

#include "Readings.h"
#include "TagBytes.h"
#include "TagLimits.h"
#include "TagValues.h"

using namespace tunewright::test;

namespace {

// The value the reader gives a version 2.3 frame with this id and data.
std::optional<id3::TagValue> valueOf(std::string_view id, const std::string& data) {
    // The reader is gone when the helper returns, which is why the value is handed back as an
    // object of its own.
    const auto reader = readStream(tag(3, 0, frame3(id, data)));
    return reader.allFrames().at(0).value;
}

struct ValueCase {
    const char* name;
    std::string id;
    std::string data;
    // Absent means that the frame has no value, which is not the same as an empty text: TIT2 with
    // just an encoding byte has the value "", TIT2 with no data at all has none.
    std::optional<id3::TagValue> value;
};

class FrameValues : public testing::TestWithParam<ValueCase> {};

// The id picks the rule. Text frames take their first byte as the encoding, 0 to 3, and decode the
// rest; with another encoding byte the rest stays bytes. URL frames have no encoding byte and stay
// bytes, and so do comments, even when their first byte says UTF-16. A picture gets no value. The
// comparison covers the kind of value as well as its content, so bytes do not pass for text.
TEST_P(FrameValues, AreInterpretedByIdAndEncoding) {
    EXPECT_EQ(valueOf(GetParam().id, GetParam().data), GetParam().value);
}

// U+FEFF as each byte order writes it. With encoding 1 a mark at the start is consumed and sets
// the order; with encoding 2 the order is fixed and the mark stays in the text.
const std::string kBomLE = bytes({0xFF, 0xFE});
const std::string kBomBE = bytes({0xFE, 0xFF});

// Zeros are stripped from both ends before the rest is split at the zeros inside. In
// ListKeepsEmptyPieces, 00 A 00 00 B 00 becomes A 00 00 B and then three pieces, the middle one
// empty. WOAR strips but does not split, while WXXX gives a list even for one piece. For a
// comment, 00 eng 00 Nice has its second zero at byte 4 and yields "Nice"; if that zero is the
// last byte all the data is returned, and with a single zero everything from byte 1.
INSTANTIATE_TEST_SUITE_P(
    Interpret, FrameValues,
    testing::Values(
        // Text frames.
        ValueCase{"Latin1WithClosingZero", "TIT2", text(0, std::string("Song\0", 5)), T(U"Song")},
        ValueCase{"Latin1HighBytes", "TIT2", text(0, "Caf\xE9"), T(U"Caf\u00E9")},
        ValueCase{"OnlyEncodingByte", "TIT2", text(0, ""), T(U"")},
        ValueCase{"OnlyZeros", "TIT2", text(0, std::string(3, '\0')), T(U"")},
        ValueCase{"Utf16LittleEndianBom", "TIT2", text(1, kBomLE + bytes({0x41, 0, 0, 0})),
                  T(U"A")},
        ValueCase{"Utf16BigEndianBom", "TIT2", text(1, kBomBE + bytes({0, 0x41, 0x20, 0xAC})),
                  T(U"A\u20AC")},
        ValueCase{"Utf16WithoutBomIsBigEndian", "TIT2", text(1, bytes({0, 0x41, 0, 0x42})),
                  T(U"AB")},
        ValueCase{"Utf16BomOnly", "TIT2", text(1, kBomLE), T(U"")},
        ValueCase{"Utf16SurrogatePair", "TIT2", text(1, kBomLE + bytes({0x3C, 0xD8, 0x00, 0xDF})),
                  T(U"\U0001F300")},
        ValueCase{"Utf16SecondBomStaysAsText", "TXXX",
                  text(1, kBomLE + bytes({0x61, 0, 0, 0}) + kBomLE + bytes({0x62, 0})),
                  id3::TagList{T(U"a"), T(U"\uFEFFb")}},
        ValueCase{"Utf16BigEndianEncoding", "TIT2", text(2, bytes({0, 0x41, 0, 0})), T(U"A")},
        ValueCase{"Utf16BigEndianKeepsMark", "TIT2", text(2, kBomBE + bytes({0, 0x41})),
                  T(U"\uFEFFA")},
        ValueCase{"Utf8", "TIT2",
                  text(3,
                       "Gr\xC3\xBC\xC3\x9F"
                       "e \xF0\x9F\x8E\xB5"),
                  T(U"Gr\u00FC\u00DFe \U0001F3B5")},
        ValueCase{"Utf8List", "TPE1", text(3, std::string("A\0B", 3)),
                  id3::TagList{T(U"A"), T(U"B")}},
        ValueCase{"ListKeepsEmptyPieces", "TPE1", text(0, std::string("\0A\0\0B\0", 6)),
                  id3::TagList{T(U"A"), T(U""), T(U"B")}},
        ValueCase{"GenreReferenceUntouched", "TCON", text(0, "(17)"), T(U"(17)")},
        ValueCase{"Encoding4IsBytes", "TIT2", text(4, "\xE9t\xE9"), B("\xE9t\xE9")},
        ValueCase{"Encoding255BytesList", "TIT2", text(255, std::string("a\0b\0", 4)),
                  id3::TagList{B("a"), B("b")}},
        ValueCase{"UserTextFrame", "TXXX", text(0, std::string("desc\0value", 10)),
                  id3::TagList{T(U"desc"), T(U"value")}},
        // URL frames.
        ValueCase{"Url", "WOAR", std::string("\0http://x\0\0", 11), B("http://x")},
        ValueCase{"UrlWithZeroInsideStays", "WCOM", std::string("a\0b", 3),
                  B(std::string("a\0b", 3))},
        ValueCase{"UserUrlIsAlwaysAList", "WXXX", std::string("\0desc\0http://x", 14),
                  id3::TagList{B("desc"), B("http://x")}},
        ValueCase{"UserUrlWithoutZero", "WXXX", "http://x", id3::TagList{B("http://x")}},
        // Comments: what follows the second 0 byte, without one closing 0.
        ValueCase{"Comment", "COMM", std::string("\0eng\0Nice", 9), B("Nice")},
        ValueCase{"CommentWithDescription", "COMM", std::string("\0engd\0Nice\0", 11), B("Nice")},
        ValueCase{"CommentOnlyOneClosingZeroDropped", "COMM", std::string("\0eng\0Nice\0\0", 11),
                  B(std::string("Nice\0", 5))},
        ValueCase{"CommentSecondZeroLastGivesAll", "COMM", std::string("\0eng\0", 5),
                  B(std::string("\0eng\0", 5))},
        ValueCase{"CommentWithOneZeroFromByteOne", "COMM", std::string("\0engNice", 8),
                  B("engNice")},
        ValueCase{"CommentUtf16StaysBytes", "COMM", std::string("\1eng\0\0", 6) + "x", B("x")},
        ValueCase{"CommentOneByte", "COMM", "x", B("x")},
        // Frames without values.
        ValueCase{"Picture", "APIC", std::string("\0image/png\0\3\0PNG", 16), std::nullopt},
        ValueCase{"EmptyText", "TIT2", "", std::nullopt},
        ValueCase{"EmptyUrl", "WOAR", "", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// The three-letter ids fall under the same rules as their four-letter counterparts: COM is cut
// after its second zero, which is byte 4 here, and leaves "C".
TEST(Interpret, Version2FramesUseTheSameRules) {
    const auto reader =
        readStream(tag(2, 0,
                       frame2("TT2", text(0, "Title")) + frame2("COM", std::string("\0eng\0C", 6)) +
                           frame2("WAR", "http://a") + frame2("PIC", "xxxx")));
    EXPECT_EQ(reader.getValue("TT2"), id3::TagValue(T(U"Title")));
    EXPECT_EQ(reader.getValue("COM"), id3::TagValue(B("C")));
    EXPECT_EQ(reader.getValue("WAR"), id3::TagValue(B("http://a")));
    // The picture frame is in the tag, yet asking for its value gives nothing.
    EXPECT_FALSE(reader.getValue("PIC"));
}

struct DecodeCase {
    const char* name;
    std::string data;
    std::string message;
};

class DecodeErrors : public testing::TestWithParam<DecodeCase> {};

// One undecodable frame fails the whole read, so no reader comes back with the frame left out. The
// exception is caught by hand because EXPECT_THROW would check its type but not its message.
TEST_P(DecodeErrors, FailTheReaderWithTheFrameNamed) {
    try {
        readStream(tag(3, 0, frame3("TALB", GetParam().data)));
        FAIL() << "no DecodeError";
    } catch (const id3::DecodeError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Offsets and lengths count from the first byte of the text, after the encoding byte and a byte
// order mark: in Utf16LoneHighSurrogate the bad unit follows the mark and is still byte 0. The
// UTF-8 messages differ by what is wrong. C0 and a stray 80 cannot start a character, so the byte
// is named; E0 80 AF, ED A0 80 and F4 90 80 80 start correctly but encode an overlong form, a
// surrogate and U+110000; E2 82 stops one byte early.
INSTANTIATE_TEST_SUITE_P(
    Interpret, DecodeErrors,
    testing::Values(DecodeCase{"Utf8Stray", text(3, "ab\x80"),
                               "Frame TALB: invalid UTF-8 byte 80 at byte 2 of its text"},
                    DecodeCase{"Utf8Overlong", text(3, "\xC0\xAF"),
                               "Frame TALB: invalid UTF-8 byte C0 at byte 0 of its text"},
                    DecodeCase{"Utf8OverlongThreeBytes", text(3, "\xE0\x80\xAF"),
                               "Frame TALB: invalid UTF-8 sequence at byte 0 of its text"},
                    DecodeCase{"Utf8Surrogate", text(3, "x\xED\xA0\x80"),
                               "Frame TALB: invalid UTF-8 sequence at byte 1 of its text"},
                    DecodeCase{"Utf8PastU10FFFF", text(3, "\xF4\x90\x80\x80"),
                               "Frame TALB: invalid UTF-8 sequence at byte 0 of its text"},
                    DecodeCase{"Utf8CutOff", text(3, "ab\xE2\x82"),
                               "Frame TALB: cut-off UTF-8 sequence at byte 2 of its text"},
                    DecodeCase{"Utf16OddLength", text(1, kBomLE + bytes({0x41, 0, 0x42})),
                               "Frame TALB: UTF-16 text of odd length (3 bytes)"},
                    DecodeCase{"Utf16BeOddLength", text(2, bytes({0, 0x41, 0})),
                               "Frame TALB: UTF-16 text of odd length (3 bytes)"},
                    DecodeCase{"Utf16LoneHighSurrogate",
                               text(1, kBomLE + bytes({0x3C, 0xD8, 0x41, 0})),
                               "Frame TALB: unpaired UTF-16 surrogate at byte 0 of its text"},
                    DecodeCase{"Utf16HighSurrogateAtEnd", text(2, bytes({0, 0x41, 0xD8, 0x3C})),
                               "Frame TALB: unpaired UTF-16 surrogate at byte 2 of its text"},
                    DecodeCase{"Utf16LoneLowSurrogate", text(2, bytes({0xDC, 0x00})),
                               "Frame TALB: unpaired UTF-16 surrogate at byte 0 of its text"}),
    [](const auto& info) { return info.param.name; });

TEST(Interpret, CompressedTextFrameIsInflatedBeforeInterpretation) {
    const std::string packed = zlib(text(0, "Inflated title"));
    // The field in front of the stream holds the inflated length, 1 encoding byte + 14 characters
    // = 15.
    const auto reader = readStream(tag(3, 0, frame3("TIT2", packed, 0x0080, bigEndian(15, 4))));
    const id3::Frame& f = reader.allFrames().at(0);
    // The raw data is the inflated form, encoding byte included, so code that reads it does not
    // see the zlib stream.
    EXPECT_EQ(f.rawData, text(0, "Inflated title"));
    EXPECT_EQ(f.value, id3::TagValue(T(U"Inflated title")));
}

TEST(Interpret, CompressedFrameInflatingToNothingHasNoValue) {
    // The stream for empty input still has its header and checksum, so the frame has data in the
    // tag and is empty only after inflation.
    const auto reader = readStream(tag(3, 0, frame3("TIT2", zlib(""), 0x0080, bigEndian(0, 4))));
    const id3::Frame& f = reader.allFrames().at(0);
    EXPECT_TRUE(f.rawData.empty());
    EXPECT_FALSE(f.value);
}

// Compressed URL, "WXXX" and comment frames whose data inflates to nothing take the value empty
// data gives them; only a text frame has no encoding byte to read and so no value.
struct EmptyInflationCase {
    const char* name;
    std::string id;
    std::optional<id3::TagValue> value;
};

class InflatedToNothing : public testing::TestWithParam<EmptyInflationCase> {};

// An uncompressed WOAR frame of size 0 has no value (EmptyUrl above), while one that inflates to
// nothing has an empty one. Merging the two kinds of emptiness into one check would break this
// table or that case.
TEST_P(InflatedToNothing, GivesTheValueOfEmptyData) {
    const EmptyInflationCase& c = GetParam();
    // Version 2.3 needs the four-byte size in front of the stream, version 2.4 does not; both must
    // lead to the same value.
    const auto v3 = readStream(tag(3, 0, frame3(c.id, zlib(""), 0x0080, bigEndian(0, 4))));
    EXPECT_EQ(v3.allFrames().at(0).value, c.value);
    EXPECT_EQ(v3.getValue(c.id), c.value);
    const auto v4 = readStream(tag(4, 0, frame4(c.id, zlib(""), 0x0008)));
    EXPECT_EQ(v4.allFrames().at(0).value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Interpret, InflatedToNothing,
    testing::Values(EmptyInflationCase{"Url", "WOAR", id3::TagValue(B(""))},
                    EmptyInflationCase{"UserUrl", "WXXX", id3::TagValue(id3::TagList{B("")})},
                    EmptyInflationCase{"Comment", "COMM", id3::TagValue(B(""))},
                    EmptyInflationCase{"Text", "TIT2", std::nullopt},
                    EmptyInflationCase{"UserText", "TXXX", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// The data of this frame is a method byte "z", a four-byte inflated size and a zlib stream. What
// comes out is itself a complete frame, kept as raw bytes and not interpreted as a value.
TEST(Interpret, CdmFrameIsInflatedAndHasNoValue) {
    const std::string inner = frame2("TT2", text(0, "x"));
    const auto reader =
        readStream(tag(2, 0, frame2("CDM", "z" + bigEndian(inner.size(), 4) + zlib(inner))));
    const id3::Frame& f = reader.allFrames().at(0);
    EXPECT_EQ(f.rawData, inner);
    EXPECT_FALSE(f.value);
}

TEST(Interpret, CdmWithAnotherMethodIsAnId3Error) {
    try {
        // The literal is split because a hex escape takes as many hex digits as follow, and a, b,
        // c and d are all hex digits.
        readStream(tag(2, 0,
                       frame2("CDM",
                              "\x0A"
                              "abcd")));
        FAIL() << "no Id3Error";
    } catch (const id3::Id3Error& e) {
        // The method byte is printed as two lowercase hex digits with a leading zero.
        EXPECT_STREQ(e.what(), "Unknown CDM compression: 0a");
    }
}

struct InflateCase {
    const char* name;
    std::string compressed;
    std::string message;
};

class InflateErrors : public testing::TestWithParam<InflateCase> {};

TEST_P(InflateErrors, FailTheReaderWithTheFrameNamed) {
    const auto& c = GetParam();
    try {
        // With flag 0x0008 in version 2.4 the zlib data starts right after the frame header, so
        // the broken bytes reach the inflater unchanged.
        readStream(tag(4, 0, frame4("TIT2", c.compressed, 0x0008)));
        FAIL() << "no InflateError";
    } catch (const id3::InflateError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// zlib requires the first two bytes, taken as one big-endian number, to be a multiple of 31. "pl"
// is 0x706C = 28780, which leaves 12, hence the header message. The truncated stream has a good
// header but stops after 8 bytes, and that must be an error and not a short result.
INSTANTIATE_TEST_SUITE_P(
    Interpret, InflateErrors,
    testing::Values(
        InflateCase{"NotZlib", "plain text",
                    "Frame TIT2: compressed data does not inflate (zlib: incorrect header check)"},
        InflateCase{"Truncated", zlib(std::string(1000, 'a') + "end").substr(0, 8),
                    "Frame TIT2: compressed data ends before its zlib stream does"}),
    [](const auto& info) { return info.param.name; });

// The limit is one on total bytes, not on how well a frame packs. The encoded text is 1 + 5 +
// 200000 = 200006 bytes, some 890 times its packed size, and must still be read.
TEST(Interpret, ACompressedFrameMayInflateToWhateverIsLeftOfTheBudget) {
    constexpr std::size_t kBudget = id3::TagLimits::kMaxFrameData;
    const std::string spaces(200 * 1000, ' ');
    const std::string queen = zlib(text(0, "Queen" + spaces));
    ASSERT_LT(queen.size(), 300u);  // some 224 bytes: any ratio of sizes refuses it
    // Its compressed bytes count too: some 16 KB.
    const std::string zeros = zlib(std::string(kBudget - 2 - 20000, '\0'));
    // This inflates to the entire budget, so anything charged before it makes it too large. The
    // text frame takes 2 bytes and the packed stream its own size, and the remainder is the limit
    // named in the message. The other buffer inflates to 20002 bytes less than the budget, which
    // leaves room for the text frame and its own 16 KB of packed data.
    const std::string tooMany = zlib(std::string(kBudget, '\0'));
    const struct {
        const char* name;
        std::string body;
        std::string outcome;  // the performer's value, or the error
    } cases[] = {
        {"a small frame of much repeated text", frame4("TPE1", queen, 0x0008),
         "text 'Queen', then 200000 spaces"},
        {"nearly all of the budget, after a text read before it",
         frame4("TPE1", text(0, "Q")) + frame4("TXXX", zeros, 0x0008), "text 'Q'"},
        {"past what is left of the budget",
         frame4("TPE1", text(0, "Q")) + frame4("TXXX", tooMany, 0x0008),
         "Frame TXXX: compressed data inflates past " +
             std::to_string(kBudget - 2 - tooMany.size()) + " bytes"},
    };
    // A value and an error message both end up in one string, so a case that fails where it should
    // succeed shows the message in the test output.
    for (const auto& c : cases) {
        std::string outcome;
        try {
            const id3::Reader reader = readStream(tag(4, 0, c.body));
            // The name "performer" finds the TPE1 frame. The pointer leads into the reader, which
            // therefore has to stay alive to the end of the block.
            const auto* value = std::get_if<id3::Text>(reader.findValue("performer"));
            ASSERT_TRUE(value) << c.name;
            const std::u32string& text = value->codePoints;
            // Number of code points after the first five. The min keeps the unsigned subtraction
            // from wrapping for shorter texts: "Q" gives 1 - 1 = 0, the long one 200005 - 5 =
            // 200000.
            const std::size_t rest = text.size() - std::min<std::size_t>(text.size(), 5);
            outcome = "text '" + std::string(text.begin(), text.end() - rest) + "'";
            // The count is added only if the rest is nothing but spaces, so damage further along
            // in the text changes the outcome.
            if (rest > 0 && text.find_first_not_of(U' ', 5) == std::u32string::npos)
                outcome += ", then " + std::to_string(rest) + " spaces";
        } catch (const id3::Error& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, c.outcome) << c.name;
    }
}

TEST(Interpret, InflationBudgetIsSharedByTheFramesOfATag) {
    // Compressed frames of 2 MiB that pack about 30 to 1: as many as fit in the 16 MiB a tag may
    // interpret in all (read and inflated) are read, one more is refused.
    unsigned state = 12345;
    // Each round adds 1000 noise bytes, which hardly pack, and 29000 equal ones, which pack to
    // almost nothing. 70 rounds pass 2 MiB, giving 2100000 bytes. The noise comes from a fixed
    // seed, so each run builds the same frames.
    std::string payload;
    while (payload.size() < (2u << 20)) {
        // Unsigned arithmetic wraps by definition, which the generator relies on. The shift takes
        // higher bits because the low bits of such a generator repeat after short periods.
        for (int i = 0; i < 1000; ++i)
            payload += static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
        payload += std::string(29000, 'z');
    }
    const std::string packed = zlib(text(0, payload));
    // Each frame costs its packed bytes, its payload and one encoding byte. Eight payloads alone
    // exceed 16 MiB, so the division rounds down to seven.
    const std::size_t fitting =
        id3::TagLimits::kMaxFrameData / (packed.size() + payload.size() + 1);
    std::string body;
    // Picture frames get no value, but their data is inflated and charged all the same.
    for (std::size_t i = 0; i < fitting; ++i) body += frame4("APIC", packed, 0x0008);
    EXPECT_NO_THROW(readStream(tag(4, 0, body)));
    // The same frame once more, so the refusal comes from the running total and not from anything
    // in the frame itself.
    body += frame4("APIC", packed, 0x0008);
    EXPECT_THROW(readStream(tag(4, 0, body)), id3::InflateError);
}

TEST(Interpret, ManySmallFramesShareTheOneBudget) {
    // 64 KiB of zeros packs into about 100 bytes: 250 such frames (15.6 MiB from 25 KB) fit in the
    // budget of a tag, 300 (18.75 MiB) do not.
    const std::string packed = zlib(text(0, std::string(64 * 1024 - 1, '\0')));
    std::string body;
    for (int i = 0; i < 300; ++i) body += frame4("TXXX", packed, 0x0008);
    EXPECT_THROW(readStream(tag(4, 0, body)), id3::InflateError);
    // All frames are equally long, so dividing by 300 gives the size of one, and the cut falls
    // exactly on a frame boundary after the 250th.
    EXPECT_NO_THROW(readStream(tag(4, 0, body.substr(0, body.size() / 300 * 250))));
}

}  // namespace
