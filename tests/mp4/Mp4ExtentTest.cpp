// Where an MP4 file's "moov" ends, told from the first page alone, as the reads in flight see
// it: only a "moov" whose header the page holds, after "ftyp".
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Mp4Bytes.h"
#include "Mp4Extent.h"
#include "TagBytes.h"

namespace tunewright {
namespace {

using namespace test;

constexpr std::size_t kFirstPage = 4096;

std::optional<std::uint64_t> extentOf(const std::string& file) {
    return mp4::tagExtent(std::string_view(file).substr(0, kFirstPage));
}

const std::string kFtyp = box("ftyp", "M4A \x00\x00\x02\x00M4A mp42isom");
const std::string kMoov = box("moov", timeHeader("mvhd", 1000, 5000) + udta(item("\xA9"
                                                                                 "ART",
                                                                                 "Queen")));
const std::string kBigMoov =
    box("moov", timeHeader("mvhd", 1000, 5000) + udta(item("\xA9"
                                                           "ART",
                                                           "Queen") +
                                                      item("covr", std::string(60000, 'j'), 13)));
// An "mdat" header claiming 5 MB of audio, of which the file holds the first bytes.
const std::string kBigMdat = bigEndian(5'000'000, 4) + "mdat" + audio(5000);

TEST(Mp4Extent, EndsWithAMoovThatComesFirst) {
    const struct {
        const char* layout;
        std::string file;
        std::uint64_t end;
    } cases[] = {
        {"ftyp, moov, mdat", kFtyp + kMoov + box("mdat", audio(5000)), kFtyp.size() + kMoov.size()},
        {"ftyp, free, 60 KB moov", kFtyp + box("free", std::string(100, '\0')) + kBigMoov,
         kFtyp.size() + 108 + kBigMoov.size()},
        {"ftyp, moov with a 64-bit size", kFtyp + box("moov", kMoov.substr(8), true),
         kFtyp.size() + 16 + kMoov.size() - 8},
    };
    for (const auto& c : cases) EXPECT_EQ(extentOf(c.file), c.end) << c.layout;
}

TEST(Mp4Extent, LeavesToTheReaderAMoovItCannotSee) {
    const struct {
        const char* layout;
        std::string bytes;
    } cases[] = {
        {"moov after the audio", kFtyp + kBigMdat},
        {"a box to the file's end", kFtyp + bigEndian(0, 4) + "mdat" + audio(500)},
        {"a box smaller than its header", kFtyp + bigEndian(4, 4) + "free" + kMoov},
        {"no ftyp first", kMoov + kFtyp},
        {"MPEG audio", audio(5000)},
        {"a box header cut short", kFtyp + "\x00\x00"},
    };
    for (const auto& c : cases) EXPECT_EQ(extentOf(c.bytes), std::nullopt) << c.layout;
}

}  // namespace
}  // namespace tunewright
