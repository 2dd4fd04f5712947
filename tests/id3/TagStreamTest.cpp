// Counted reads: bytesLeft bookkeeping, Long/Short read, and undoing unsynchronisation.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "Errors.h"
#include "Readings.h"
#include "StreamSource.h"
#include "TagBytes.h"
#include "TagStream.h"

using tunewright::test::bytes;

namespace {

// Members are initialised in the order of their declaration, and each is built on the one before,
// so stream, source and tag must stay in this order.
struct Fixture {
    explicit Fixture(const std::string& data, std::int64_t size, bool unsync)
        : stream(data), source(stream), tag(source, size, unsync) {}
    std::istringstream stream;
    id3::StreamSource source;
    id3::TagStream tag;
};

// Only Id3Error is caught; another exception escapes and fails the test. The fallback text makes a
// missing error show up as a plain mismatch.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const id3::Id3Error& e) {
        return e.what();
    }
    return "(no Id3Error)";
}

struct UnsyncCase {
    const char* name;
    std::string stream;
    std::size_t num;
    std::string expected;
    // The count falls by num and by one more for each replacement byte fetched.
    std::int64_t bytesLeftAfter;  // from 100
    std::string nextBytes;        // what the following read of the rest delivers
};

class Unsynchronisation : public testing::TestWithParam<UnsyncCase> {};

TEST_P(Unsynchronisation, RemovesStuffedZerosWithinOneRead) {
    const UnsyncCase& c = GetParam();
    // 100 is more than any case needs, so the count never stops a read here.
    Fixture f(c.stream, 100, true);
    EXPECT_EQ(f.tag._readBytes(c.num, "test"), c.expected);
    EXPECT_EQ(f.tag.bytesLeft(), c.bytesLeftAfter);
    // The rest is taken straight from the underlying stream, past the tag, so stuffed zeros are
    // still in it. It also shows that the read took no byte too many.
    std::string rest((std::istreambuf_iterator<char>(f.stream)), {});
    EXPECT_EQ(rest, c.nextBytes);
}

// In SeveralPairs the read of 4 takes FF 00 01 FF. Dropping the first 00 fetches another 00, which
// forms a new pair with the last FF; dropping that one fetches 02. The result is FF 01 FF 02, the
// count 100 - 4 - 2 = 94, and 03 stays. An FF that ends the read keeps its zero, because pairs are
// sought only within the bytes of one read.
INSTANTIATE_TEST_SUITE_P(
    TagStream, Unsynchronisation,
    testing::Values(UnsyncCase{"StuffedZeroRemoved", bytes({0xFF, 0x00, 0xE0}), 2,
                               bytes({0xFF, 0xE0}), 97, ""},
                    UnsyncCase{"ReplacementFfKeepsNextZero", bytes({0xFF, 0x00, 0xFF, 0x00, 0x41}),
                               2, bytes({0xFF, 0xFF}), 97, bytes({0x00, 0x41})},
                    UnsyncCase{"OnlyOneZeroOfFfZeroZero", bytes({0xFF, 0x00, 0x00, 0x42}), 3,
                               bytes({0xFF, 0x00, 0x42}), 96, ""},
                    UnsyncCase{"FfLastInReadKeepsZero", bytes({0x41, 0xFF, 0x00, 0x42}), 2,
                               bytes({0x41, 0xFF}), 98, bytes({0x00, 0x42})},
                    UnsyncCase{"SeveralPairs", bytes({0xFF, 0x00, 0x01, 0xFF, 0x00, 0x02, 0x03}), 4,
                               bytes({0xFF, 0x01, 0xFF, 0x02}), 94, bytes({0x03})},
                    UnsyncCase{"FfWithoutZeroUntouched", bytes({0xFF, 0xE0, 0xFF, 0xFF}), 4,
                               bytes({0xFF, 0xE0, 0xFF, 0xFF}), 96, ""}),
    [](const auto& info) { return info.param.name; });

// The un-stuffing rule done literally: remove the 00 of an FF 00 pair, append a byte fetched
// from the stream, search on from the byte after the FF.
struct Literal {
    std::string data;
    std::int64_t bytesLeft;
    // Raw bytes taken from the stream, including the zeros that were dropped.
    std::size_t consumed;
    bool shortRead;
};

Literal literalUnstuffing(const std::string& stream, std::size_t num, std::int64_t bytesLeft) {
    std::size_t pos = std::min(num, stream.size());
    std::string data = stream.substr(0, pos);
    bytesLeft -= static_cast<std::int64_t>(num);
    if (data.size() < num) return {data, bytesLeft, pos, true};
    // The length 2 keeps the zero byte in the pair; without it the string would end after FF.
    const std::string pair("\xFF\x00", 2);
    // Going on from i + 1 keeps the second zero of FF 00 00, and still finds a pair that starts at
    // the byte now following the FF: FF 00 FF becomes FF FF, and a fetched 00 then completes a new
    // pair.
    for (auto i = data.find(pair); i != std::string::npos; i = data.find(pair, i + 1)) {
        data.erase(i + 1, 1);
        if (pos == stream.size()) return {data, bytesLeft, pos, true};
        data.push_back(stream[pos++]);
        --bytesLeft;
    }
    return {data, bytesLeft, pos, false};
}

TEST(TagStream, UnstuffingAgreesWithTheLiteralRuleOnRandomBytes) {
    std::mt19937 random(7);
    // With only three byte values, FF 00 pairs turn up often. The fixed seed repeats the same
    // rounds on each run.
    const char alphabet[] = {'\xFF', '\x00', 'A'};
    for (int round = 0; round < 20000; ++round) {
        std::string stream(random() % 12, '\0');
        for (char& c : stream) c = alphabet[random() % 3];
        // Streams have 0 to 11 bytes and reads ask for 0 to 7, so empty reads, short reads and
        // missing replacements all come up.
        const std::size_t num = random() % 8;
        const Literal expected = literalUnstuffing(stream, num, 100);
        Fixture f(stream, 100, true);
        try {
            const std::string got = f.tag._readBytes(num, "r");
            // A read that succeeds where the literal rule runs out of bytes fails here; the catch
            // below covers the opposite case.
            ASSERT_FALSE(expected.shortRead) << round;
            ASSERT_EQ(got, expected.data) << round;
            ASSERT_EQ(f.tag.bytesLeft(), expected.bytesLeft) << round;
            const std::streamoff position = f.stream.tellg();
            ASSERT_EQ(position, static_cast<std::streamoff>(expected.consumed)) << round;
        } catch (const id3::Id3Error& e) {
            ASSERT_TRUE(expected.shortRead) << round << ": " << e.what();
            // Only the start of the message is compared; the counts in it are checked by the
            // ShortRead tests below.
            ASSERT_TRUE(std::string(e.what()).starts_with("Short read (r): (")) << e.what();
        }
    }
}

TEST(TagStream, WithoutUnsynchronisationStuffedBytesStay) {
    Fixture f(bytes({0xFF, 0x00, 0xE0}), 3, false);
    EXPECT_EQ(f.tag._readBytes(3, "x"), bytes({0xFF, 0x00, 0xE0}));
    EXPECT_EQ(f.tag.bytesLeft(), 0);
}

TEST(TagStream, LongReadNamesDescAndCounts) {
    // The stream has 20 bytes, but the tag may use only 12: the count decides, not what the stream
    // could still give.
    Fixture f(std::string(20, 'A'), 12, false);
    EXPECT_EQ(messageOf([&] { f.tag._readBytes(13, "rev3data"); }),
              "Long read (rev3data): (13 > 12)");
    EXPECT_EQ(f.tag.bytesLeft(), 12);  // nothing was consumed
}

TEST(TagStream, ShortReadWhenTheDataEnds) {
    Fixture f("ABC", 100, false);
    EXPECT_EQ(messageOf([&] { f.tag._readBytes(5, "rev4head"); }),
              "Short read (rev4head): (3 < 5)");
}

TEST(TagStream, ShortReadWhenAReplacementByteIsMissing) {
    // The read first gets its 3 bytes, but dropping the 00 leaves 2 and the stream has no
    // replacement, so the message gives 2 and not 3.
    Fixture f(bytes({0x41, 0xFF, 0x00}), 100, true);
    EXPECT_EQ(messageOf([&] { f.tag._readBytes(3, "rev4id"); }), "Short read (rev4id): (2 < 3)");
}

TEST(TagStream, NegativeBytesLeftAfterReplacementsMakesAnyReadLong) {
    // The count is compared with the 2 bytes asked for, before replacements are known. The read
    // then takes three raw bytes, leaving 2 - 2 - 1 = -1, and even a read of 0 bytes is refused
    // although 42 is still in the stream.
    Fixture f(bytes({0xFF, 0x00, 0x41, 0x42}), 2, true);
    EXPECT_EQ(f.tag._readBytes(2, "a"), bytes({0xFF, 0x41}));
    EXPECT_EQ(f.tag.bytesLeft(), -1);
    EXPECT_EQ(messageOf([&] { f.tag._readBytes(0, "b"); }), "Long read (b): (0 > -1)");
}

TEST(TagStream, UnreadGivesBytesBackToTheStreamAndTheCount) {
    Fixture f("ABCDEF", 6, false);
    EXPECT_EQ(f.tag._readBytes(4, "id"), "ABCD");
    // Stream and count must move back together: the second read needs all 6 bytes from both.
    f.tag._unreadBytes(4);
    EXPECT_EQ(f.tag.bytesLeft(), 6);
    EXPECT_EQ(f.tag._readBytes(6, "again"), "ABCDEF");
}

}  // namespace
