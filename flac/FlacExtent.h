// How far a read from a FLAC file's start must go to hold its tag, told from the file's first
// bytes alone, so that the reads in flight can fetch the tag with the first page instead of
// leaving the reader a read of its own. The metadata blocks' headers chain: each says its
// block's length and whether it is the last.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace flac {

// Where the bytes do not show the last block's header, a read reaches this far past the last
// block they show: the next block's header and a PADDING block as encoders write it (8 KiB), or
// a Vorbis comment without a picture and such a PADDING block after it. The reader reads every
// block's header up to the last and passes over the blocks between, and a short stretch passed
// over is read, not sought over: ending the fetch at the comment would leave it a read of its own.
inline constexpr std::uint64_t kNextBlocksGuess = 12 * 1024;
// A block at least this long that the reader passes over (a picture, most often) is sought
// over, not read (as id3::FileSource passes over a long stretch): fetching it would read bytes
// nobody reads, so the fetch ends at its header.
inline constexpr std::uint64_t kSoughtOver = 16 * 1024;

// Where a read that holds the metadata the reader reads ends, counted from the file's start, as
// the headers in `firstBytes` tell: the last block's end when they show its header; the end of
// the header of a block of kSoughtOver or more other than the comment, whose body the reader
// does not read; else the end of the last block they show and kNextBlocksGuess more. Nothing when
// the bytes begin with no "fLaC" (after an optional ID3v2 tag whose header they hold) or show no
// block header. What the headers claim is taken as it stands: the reader checks it.
std::optional<std::uint64_t> tagExtent(std::string_view firstBytes);

}  // namespace flac
