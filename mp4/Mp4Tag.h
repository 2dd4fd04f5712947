// The tag and length of an MP4 (M4A, M4B) file, read from its boxes over the reader's byte
// sources: each box is a 32-bit big-endian size (1: a 64-bit size follows the type; 0: to the
// end of the file) and a 4-byte type. The top-level boxes are passed over, not read, up to
// "moov", which is read whole wherever it sits (at the end: one more read, never the whole
// file); in it, moov/udta/meta/ilst holds the tag, "mvhd" (or a track's "mdhd") the length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ByteSource.h"
#include "TagLookup.h"

namespace mp4 {

// What reading one file may cost: "moov" is kept whole, within an ID3 tag's budget; the
// top-level boxes walked to find it are bounded.
inline constexpr std::size_t kMaxMoovBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxTopLevelBoxes = 10'000;

class Mp4Tag : public id3::TagLookup {
  public:
    // Throws FormatError for boxes that are malformed or past the limits, or a file without
    // "moov"; the source's own errors for a file that cannot be read.
    explicit Mp4Tag(id3::ByteSource& source);

    // "album" ©alb, "performer" ©ART, "title" ©nam, "year" ©day, "genre" ©gen or gnre (an ID3
    // genre number, given as the reference "(n)"), "TPE2" aART, "TPOS" disk, "track" trkn.
    const id3::TagValue* findValue(std::string_view id) const override;
    // The items kept, by their box type, in the order of the table above.
    const std::vector<std::pair<std::string, id3::TagValue>>& values() const { return values_; }
    // The duration over the time scale, from mvhd, else from the first track's mdhd.
    std::optional<double> seconds() const { return seconds_; }

  private:
    void readMoov(std::string_view moov, std::uint64_t offset);
    void readItems(std::string_view ilst, std::uint64_t offset);

    std::vector<std::pair<std::string, id3::TagValue>> values_;
    std::optional<double> seconds_;
};

}  // namespace mp4
