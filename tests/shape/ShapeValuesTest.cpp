// The shape's values as people type them: counts, sizes, mappings and orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ShapeValues.h"

namespace tunewright {
namespace {

// Feeds typed option text to the parsers for counts, sizes, mappings and orders, and checks both
// what they accept and what they refuse. Counts, sizes and orders answer a refusal with an empty
// optional, so 0 stays a valid value. A mapping reports a fault beside its two parts instead. The
// parsers are called on their own, with no state passed between calls.
TEST(ShapeValues, CountsAreDigitsOnly) {
    const struct {
        const char* text;
        std::optional<std::uint64_t> count;
    } cases[] = {{"0", 0},
                 {"42", 42},
                 {"18446744073709551615", UINT64_MAX},
                 {"18446744073709551616", std::nullopt},
                 {"", std::nullopt},
                 {"-1", std::nullopt},
                 {"+1", std::nullopt},
                 {" 1", std::nullopt},
                 {"1k", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(parseCount(c.text), c.count) << "'" << c.text << "'";
}

// The largest G value is 17179869183, or 2^34 - 1: times 2^30 it stays below 2^64. One more would
// be exactly 2^64, and is refused rather than wrapped to 0.
TEST(ShapeValues, SizesTakeOneBinaryUnit) {
    const struct {
        const char* text;
        std::optional<std::uint64_t> bytes;
    } cases[] = {{"0", 0},
                 {"700", 700},
                 {"1K", 1024},
                 {"1k", 1024},
                 {"700M", 700ull << 20},
                 {"2g", 2ull << 30},
                 {"17179869183G", 17179869183ull << 30},
                 {"17179869184G", std::nullopt},
                 {"1KB", std::nullopt},
                 {"1T", std::nullopt},
                 {"M", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(parseSize(c.text), c.bytes) << "'" << c.text << "'";
}

// Without a FROM both parts stay empty, so "=/x" does not even keep its "/x". A control character
// in TO is a fault too, but there both parts are still filled in.
TEST(ShapeValues, MappingsAreCutAtTheirFirstEquals) {
    const struct {
        const char* text;
        MappingFault fault;
        std::string from, to;
    } cases[] = {{"/music=/mnt/music", MappingFault::None, "/music", "/mnt/music"},
                 {"/a=b=c", MappingFault::None, "/a", "b=c"},
                 {"/music=", MappingFault::None, "/music", ""},
                 {"=/x", MappingFault::NoFrom, "", ""},
                 {"/music", MappingFault::NoFrom, "", ""},
                 {"/music=/x\ny", MappingFault::ControlInTo, "/music", "/x\ny"},
                 {"/music=/x\x7f", MappingFault::ControlInTo, "/music", "/x\x7f"}};
    for (const auto& c : cases) {
        const ParsedMapping parsed = parseMapping(c.text);
        EXPECT_EQ(parsed.fault, c.fault) << c.text;
        EXPECT_EQ(parsed.mapping.from, c.from) << c.text;
        EXPECT_EQ(parsed.mapping.to, c.to) << c.text;
    }
    // The offending character itself is handed back, and a tab counts as one.
    EXPECT_EQ(parseMapping("/m=/x\ty").control, '\t');
}

// The names are matched with their case, so "Path" is no order.
TEST(ShapeValues, OrdersByTheirNames) {
    EXPECT_EQ(parseOrder("walk"), PlaylistOrder::Walk);
    EXPECT_EQ(parseOrder("path"), PlaylistOrder::Path);
    EXPECT_EQ(parseOrder("album"), PlaylistOrder::Album);
    EXPECT_EQ(parseOrder("shuffle"), PlaylistOrder::Shuffle);
    EXPECT_EQ(parseOrder("Path"), std::nullopt);
}

}  // namespace
}  // namespace tunewright
