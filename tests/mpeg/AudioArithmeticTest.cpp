// The arithmetic a caller of lengthSeconds needs: the audio's size between the tags, and the
// whole seconds of a playlist's "#EXTINF:" line, for any input.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "AudioLength.h"

namespace {

// The largest count, to show up sums that wrap around.
constexpr auto kMaxBytes = std::numeric_limits<std::uint64_t>::max();

TEST(AudioByteCount, IsTheFileLessItsTagsOrZero) {
    struct Case {
        std::uint64_t file, leading, trailing, audio;
    };
    // Too much tag gives 0, never a wrapped difference. With all three at the maximum, adding the
    // tags first would wrap to the maximum less 1 and leave 1 byte instead of 0.
    for (const Case& c :
         {Case{1000, 10, 128, 862}, Case{1000, 0, 0, 1000}, Case{1000, 872, 128, 0},
          Case{1000, 1001, 0, 0}, Case{100, 0, 128, 0}, Case{100, 50, 128, 0},
          Case{kMaxBytes, 0, 0, kMaxBytes}, Case{kMaxBytes, kMaxBytes, kMaxBytes, 0},
          Case{0, kMaxBytes, 1, 0}, Case{kMaxBytes, 10, 128, kMaxBytes - 138}})
        EXPECT_EQ(mpeg::audioByteCount(c.file, c.leading, c.trailing), c.audio)
            << c.file << " - " << c.leading << " - " << c.trailing;
}

TEST(WholeSeconds, RoundsToTheNearestOrIsMinusOne) {
    struct Case {
        std::optional<double> seconds;
        std::int64_t whole;
    };
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Halves go up, so 2.5 gives 3 and not the even 2. The last value, 2^53 - 1, is the largest
    // whole number accepted here.
    for (const Case& c : {Case{0.0, 0}, Case{0.49, 0}, Case{0.5, 1}, Case{2.5, 3}, Case{3.0302, 3},
                          Case{236.51, 237}, Case{9007199254740991.0, 9007199254740991}})
        EXPECT_EQ(mpeg::wholeSeconds(c.seconds), c.whole) << *c.seconds;
    // -0.4 gives -1 although it would round to 0: the sign is judged before rounding. 2^53 is
    // already refused, as are the infinities, NaN and an empty optional.
    for (const std::optional<double> nonsense :
         {std::optional<double>{}, std::optional{-0.4}, std::optional{-1.0},
          std::optional{kInfinity}, std::optional{-kInfinity},
          std::optional{std::numeric_limits<double>::quiet_NaN()},
          std::optional{9007199254740992.0}, std::optional{1e300}})
        EXPECT_EQ(mpeg::wholeSeconds(nonsense), -1) << nonsense.value_or(-7);
}

}  // namespace
