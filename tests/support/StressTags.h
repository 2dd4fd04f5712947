// Tags shaped to cost a reader as much as their bytes allow, as a hostile or broken tagger could
// write them. Shared by the tests (sizes just past the reader's limits) and the stress files of
// bench/stress_tags (16 MiB and more).
#pragma once

#include <cstddef>
#include <string>

namespace tunewright::test {

// ID3v2.3: a "TPE1" frame ("Q"), then `frames` frames "ZZZZ" of one data byte.
std::string manyFramesTag(std::size_t frames);
// ID3v2.3: one "TPE1" of encoding 0 whose text is 'a', 0, 'a', 0, ... in `pieces` pieces.
std::string manyPiecesTag(std::size_t pieces);
// The same text in a compressed "TPE1" frame, its zlib stream followed by junk so that it is
// long enough to inflate whole (a 64th of the text).
std::string compressedPiecesTag(std::size_t pieces);
// ID3v2.3: `frames` "TPE1" frames, "Artist 1", "Artist 2", ...
std::string duplicateIdsTag(std::size_t frames);
// ID3v2.3: a "TPE1" ("Q"), then a "WXXX" whose data is 'a', `zeros` zero bytes, 'b'.
std::string zerosInUrlTag(std::size_t zeros);
// ID3v2.3, unsynchronised: "TPE1" ("Q"), an "APIC" of `pictureBytes` FF bytes (each stuffed
// with a zero, so the tag is twice as long), then "TIT2" ("After").
std::string unsynchronisedTag(std::size_t pictureBytes);
// ID3v2.3: "TPE1" ("Q"), an "APIC" of `pictureBytes` bytes, then "TIT2" ("After").
std::string pictureTag(std::size_t pictureBytes);
// ID3v2.3: a "TPE1" ("Q"), then a compressed "TIT2" of encoding 0 whose text is `textBytes`
// letters; its zlib stream is followed by junk up to `compressedBytes` bytes in all, which sets
// how far the frame may inflate.
std::string compressedTextTag(std::size_t textBytes, std::size_t compressedBytes);

}  // namespace tunewright::test
