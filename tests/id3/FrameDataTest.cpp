// A reader asked only for values (FrameData::ValuesOnly) answers every lookup, and fails on every
// tag, exactly as a full reader does; it only leaves out the data of frames that give no value.
#include <gtest/gtest.h>

#include "Labels.h"
#include "Readings.h"
#include "SameAnswers.h"
#include "TagBytes.h"
#include "TagLimits.h"
#include "TempDir.h"

using namespace tunewright::test;

namespace {

// Compares the two kinds of read twice, once from bytes in memory and once from a file, because a
// reader may skip data differently in each source.
void expectSameAnswersFromBytes(const std::string& bytes) {
    expectSameAnswers(readBytes(bytes, id3::FrameData::All),
                      readBytes(bytes, id3::FrameData::ValuesOnly));
    const TempFile file(bytes);
    expectSameAnswers(readPath(file.path(), id3::FrameData::All),
                      readPath(file.path(), id3::FrameData::ValuesOnly));
}

// The length of 14 is given because the text holds zero bytes, at the first of which a plain
// literal would end. With the 40960 bytes after it, the frame's data is 40974 bytes long.
const std::string kPicture =
    std::string("\0image/jpeg\0\x03\0", 14) + std::string(40 * 1024, '\xA5');
// Three frames that give values. The artist is UTF-16 with a little-endian byte order mark, so
// that not only single-byte text is covered.
const std::string kTextFrames = frame3("TIT2", text(0, "Title")) +
                                frame3("TPE1", text(1, bytes({0xFF, 0xFE, 'Q', 0, 'u', 0}))) +
                                frame3("TCON", text(0, "(17)"));

struct LeanCase {
    const char* name;
    std::string bytes;
};

class ValuesOnly : public testing::TestWithParam<LeanCase> {};

TEST_P(ValuesOnly, AnswersAsAFullReader) {
    expectSameAnswersFromBytes(GetParam().bytes);
}

TEST_P(ValuesOnly, AskedForSomeLabelsAnswersThemAsAFullReader) {
    // The filter asks only for the fields it tests: the frames the other labels try are checked
    // like any other and dropped.
    const TempFile file(GetParam().bytes);
    // One full read serves as the standard for all the label pairs below.
    const Outcome full = readPath(file.path(), id3::FrameData::All);
    for (std::size_t i = 0; i < id3::kFilterLabels.size(); ++i) {
        // Asks for two labels at a time, wrapping around at five: 0 goes with 2, and 3 goes with
        // 0.
        const id3::FilterLabels labels = id3::FilterLabels().with(i).with((i + 2) % 5);
        std::optional<id3::Reader> lean;
        std::string error;
        try {
            // A constructor that throws leaves the optional empty, and the error text is kept for
            // the comparison.
            lean.emplace(file.path().c_str(), id3::FrameData::ValuesOnly, labels);
        } catch (const id3::Error& e) {
            error = describe(e);
        }
        // The errors must agree whichever labels were asked for, so a broken frame fails the tag
        // even when its value is not wanted.
        ASSERT_EQ(error, full.error) << i;
        // Both reads failed with the same error, so there are no values to compare. Past this
        // point the full read's error is empty as well.
        if (!lean) continue;
        for (std::size_t k = 0; k < id3::kFilterLabels.size(); ++k) {
            const std::string_view label = id3::kFilterLabels[k];
            if (!labels.contains(k)) continue;
            EXPECT_EQ(describe(lean->getValue(label)), describe(full.reader->getValue(label)))
                << label;
        }
        // The other half of the promise: besides giving the right answers, the reader keeps no
        // frame that the chosen labels do not try.
        for (const id3::Frame& f : lean->allFrames())
            EXPECT_TRUE(labels.triesFrame(f.id)) << f.id << " kept for labels " << i;
    }
}

// A playlist's album order asks besides for the track (the label "track") and the disc (the frames
// "TPOS" and "TPA"): a values-only read answers them as a full read, in every version.
TEST(ValuesOnlyTrackAndDisc, AnswerAsAFullReader) {
    const id3::FilterLabels labels =
        id3::FilterLabels().with(id3::kTrackLabelIndex).with(id3::kDiscIdsIndex);
    const std::string cases[] = {
        tag(2, 0,
            frame2("TT2", text(0, "T")) + frame2("TRK", text(0, "3/9")) +
                frame2("TPA", text(0, "1/2"))),
        tag(3, 0,
            frame3("TRCK", text(0, "10")) + frame3("APIC", kPicture) +
                frame3("TPOS", text(3, "2"))),
        tag(4, 0, frame4("TPOS", text(0, "1")) + frame4("TIT2", text(0, "x"))),
        std::string(300, 'a') + v1({"Title", "Queen", "Album", "1975", "Comment", 17, 4}),
    };
    for (const std::string& bytes : cases) {
        const TempFile file(bytes);
        const id3::Reader full(file.path().c_str(), id3::FrameData::All);
        const id3::Reader lean(file.path().c_str(), id3::FrameData::ValuesOnly, labels);
        // All three names are looked up in every case, so a tag that lacks one of them must lack
        // it in both reads.
        for (std::string_view id : {"track", "TPOS", "TPA"})
            EXPECT_EQ(describe(lean.getValue(id)), describe(full.getValue(id))) << id;
        for (const id3::Frame& f : lean.allFrames()) EXPECT_TRUE(labels.triesFrame(f.id)) << f.id;
        // The title was not asked for, so it has no value even where the tag holds one, as the
        // first case does in its TT2 frame.
        EXPECT_FALSE(lean.getValue("title"));
    }
}

// Covers pictures that can be passed over and ones that must still fail the tag. The file cut at
// 20000 bytes ends inside the picture of 40974. The picture declared as 1000 bytes has 2000 behind
// it in the data, but its tag is only 100 long. The text "odd" is marked as UTF-16 and has three
// bytes, so it cannot decode.
INSTANTIATE_TEST_SUITE_P(
    FrameData, ValuesOnly,
    testing::Values(
        LeanCase{"PictureBetweenTextFrames",
                 tag(3, 0,
                     frame3("TALB", text(0, "Album")) + frame3("APIC", kPicture) + kTextFrames +
                         std::string(1024, '\0')) +
                     "audio"},
        LeanCase{"BinaryFramesOfEveryLayout",
                 tag(2, 0, frame2("PIC", kPicture) + frame2("TP1", text(0, "Queen"))) +
                     tag(4, 0,
                         frame4("PRIV", std::string("owner\0data", 10)) +
                             frame4("TPE1", text(3, "Queen")))},
        LeanCase{"UnsynchronisedTagWithPicture",
                 tag(4, 0x80,
                     frame4("TPE1", text(3, "Queen")) +
                         frame4("APIC", bytes({0xFF, 0x00, 0xE0, 0xFF, 0x00, 0x00, 0x41})) +
                         frame4("TIT2", text(0, "After")) + std::string(8, '\0'))},
        LeanCase{"PictureCutShortByTheEndOfTheFile",
                 tag(3, 0, kTextFrames + frame3("APIC", kPicture)).substr(0, 20000)},
        LeanCase{"PictureSizeBeyondTheTag", header(3, 0, 0, 100) + "APIC" + bigEndian(1000, 4) +
                                                bytes({0, 0}) + std::string(2000, 'p')},
        LeanCase{"CompressedPictureIsInflated",
                 tag(3, 0,
                     frame3("APIC", zlib(kPicture), 0x0080, bigEndian(kPicture.size(), 4)) +
                         kTextFrames)},
        LeanCase{"CompressedPictureThatFailsToInflate",
                 tag(3, 0, frame3("APIC", "not zlib", 0x0080, bigEndian(100, 4)) + kTextFrames)},
        LeanCase{"TextThatFailsToDecodeAfterAPicture",
                 tag(3, 0, frame3("APIC", kPicture) + frame3("TIT2", text(1, "odd")))},
        LeanCase{"Id3v1Only",
                 std::string(300, 'a') + v1({"Title", "Queen", "Album", "1975", "Comment", 17})}),
    [](const auto& info) { return info.param.name; });

// The body has two TPE1 frames. The expected list shows the artist once, in the place of the first
// frame and before TCON, but with the value "Wings" of the last one. APIC, COMM and TXXX are not
// kept.
TEST(FrameData, OnlyTheLastFrameOfEachFilterIdIsKeptWithoutItsData) {
    const std::string body = frame3("APIC", kPicture) + kTextFrames + frame3("COMM", "\0eng\0c") +
                             frame3("TXXX", text(0, std::string("k\0v", 3))) +
                             frame3("TPE1", text(0, "Wings"));
    const auto lean = readBytes(tag(3, 0, body), id3::FrameData::ValuesOnly);
    ASSERT_TRUE(lean.reader) << lean.error;
    std::vector<std::string> ids;
    for (const id3::Frame& f : lean.reader->allFrames()) ids.push_back(f.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"TIT2", "TPE1", "TCON"}));
    EXPECT_EQ(lean.reader->getValue("performer"), id3::TagValue(id3::Text{U"Wings"}));
    // The value was made while reading and the raw bytes were let go, so the raw data is empty
    // although the frame is listed.
    EXPECT_EQ(lean.reader->getRawData("TIT2"), "");
    EXPECT_EQ(lean.reader->frame("APIC"), nullptr);
}

// `count` zero characters of `width` bytes each between "a" and "b", and `outer` more on each side.
std::string zerosBetween(std::size_t count, std::size_t width, std::size_t outer = 0) {
    // A zero character takes as many bytes as a letter. With width 2 the letters are written high
    // byte first, as in big-endian UTF-16: zerosBetween(1, 2) is the six bytes 0, 'a', 0, 0, 0,
    // 'b'.
    const std::string zero(width, '\0');
    const std::string a = width == 1 ? "a" : std::string("\0a", 2);
    const std::string b = width == 1 ? "b" : std::string("\0b", 2);
    std::string text;
    for (std::size_t i = 0; i < outer; ++i) text += zero;
    text += a;
    for (std::size_t i = 0; i < count; ++i) text += zero;
    text += b;
    for (std::size_t i = 0; i < outer; ++i) text += zero;
    return text;
}

TEST(FrameData, DroppedFramesFailTheTagAsInAFullRead) {
    // Frames no filter label asks for are checked as their values would be made, without
    // making them: the same errors, and the same pieces counted against the tag's limit, so
    // that a later frame fails (or passes) as in a full read.
    constexpr std::size_t kMax = id3::TagLimits::kMaxPieces;
    // Stands before the bad frame in several cases, so that the tag already has a wanted value
    // when the failure comes.
    const std::string good = frame3("TPE1", text(0, "Queen"));
    // A list of `n` pieces for the artist, which the filter reads.
    const auto artistOf = [](std::size_t n) {
        // Needs n to be at least 2, as the subtraction is unsigned and would wrap around to a huge
        // count.
        return frame3("TPE1", text(0, zerosBetween(n - 2, 1)));
    };
    // Some cases are bad in a single frame. Others spread the pieces over two: half the limit in a
    // TXXX frame, which is dropped, and about half in the artist's. There only a running count
    // over the whole tag, dropped frames included, gives the same result as a full read.
    const struct {
        const char* name;
        std::string frames;
    } cases[] = {
        {"UTF-8 that is not", good + frame3("TXXX", text(3, "\xFF"))},
        {"UTF-8 cut off", good + frame3("TXXX", text(3, "a\xE2\x82"))},
        {"UTF-16 of odd length", good + frame3("TXXX", text(1,
                                                            "\xFF\xFE"
                                                            "abc"))},
        {"UTF-16 with an unpaired surrogate",
         good + frame3("TXXX", text(2, bytes({0xD8, 0x00, 0x00, 0x41})))},
        {"a compressed comment that fails to inflate",
         good + frame3("COMM", "not zlib", 0x0080, bigEndian(9, 4))},
        {"a WXXX of too many pieces",
         good + frame3("WXXX", std::string(3, '\0') + "a" + std::string(kMax, '\0') + "b")},
        {"a text of too many pieces", good + frame3("TXXX", text(0, zerosBetween(kMax, 1)))},
        {"a text of an unknown encoding of too many pieces",
         good + frame3("TXXX", text(7, zerosBetween(kMax, 1)))},
        {"UTF-16 pieces that a later list goes past",
         frame3("TXXX", text(1, "\xFE\xFF" + zerosBetween(kMax / 2, 2))) + artistOf(kMax / 2 + 1)},
        {"UTF-8 pieces that a later list goes past",
         frame3("TXXX", text(3, zerosBetween(kMax / 2, 1))) + artistOf(kMax / 2 + 1)},
        {"zeros around a text, which are no pieces",
         frame3("TXXX", text(2, zerosBetween(1, 2, kMax))) + artistOf(kMax - 2)},
        {"a WXXX's pieces, which count even without a zero inside",
         frame3("WXXX", "url") + artistOf(kMax)},
    };
    // No expected message is written down for a case: the full read of the same bytes sets the
    // standard, whether it fails or passes.
    for (const auto& c : cases) {
        const auto full = readBytes(tag(3, 0, c.frames), id3::FrameData::All);
        const auto lean = readBytes(tag(3, 0, c.frames), id3::FrameData::ValuesOnly);
        EXPECT_EQ(lean.error, full.error) << c.name;
        // Asked for the album only, the artist's frame is one of those checked and dropped.
        const TempFile file(tag(3, 0, c.frames));
        std::string albumOnly;
        try {
            // Built only to see whether it throws; the reader itself is discarded at once.
            id3::Reader(file.path().c_str(), id3::FrameData::ValuesOnly,
                        id3::FilterLabels().with(0));
        } catch (const id3::Error& e) {
            albumOnly = describe(e);
        }
        EXPECT_EQ(albumOnly, full.error) << c.name;
        // The artist is compared only where both reads succeeded, since a failed one leaves no
        // reader to ask.
        if (full.reader && lean.reader) {
            EXPECT_EQ(lean.reader->getValue("performer"), full.reader->getValue("performer"))
                << c.name;
        }
    }
}

}  // namespace
