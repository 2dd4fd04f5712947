// The length of MPEG audio (MPEG-1, MPEG-2 and MPEG-2.5, Layers I, II and III) in seconds, told
// from a few KiB after a file's ID3v2 tag: the first frame's Xing/Info or VBRI frame count, or
// else, for constant bitrate, the first frame's bitrate over the audio's size. Whether a stream
// without a frame count has a constant bitrate at all is told by frames sampled through it
// (BitrateSamples.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "FrameSearch.h"

namespace mpeg {

// How many bytes after the ID3v2 tag (or from the file's start when it has none) the
// length is read from: the first frame's header and its Xing/Info or VBRI frame.
inline constexpr std::size_t kHeadBytes = 4096;

// The audio's length in seconds, or nothing when it cannot be told. `head` holds the first
// bytes of the audio (up to kHeadBytes); `audioBytes` is the audio's whole size (the file's
// size less the ID3v2 tag and a trailing ID3v1 tag).
std::optional<double> lengthSeconds(std::span<const std::byte> head, std::uint64_t audioBytes);

// The first frame of `head`, when lengthSeconds tells the length by its bitrate (the frame holds
// no Xing/Info or VBRI count); nothing when it tells it by a frame count or not at all.
std::optional<FoundFrame> frameWithoutCount(std::span<const std::byte> head);

// The audio's size for lengthSeconds: `fileBytes` less `leadingTagBytes` (the ID3v2 tag with its
// header and footer) and `trailingTagBytes` (128 for an ID3v1 tag, else 0); 0 when the tags
// claim more than the file holds.
std::uint64_t audioByteCount(std::uint64_t fileBytes, std::uint64_t leadingTagBytes,
                             std::uint64_t trailingTagBytes);

// The length in whole seconds, as an extended M3U playlist's "#EXTINF:" gives it: rounded to
// the nearest (halves away from zero), -1 when it is not known or out of any sane range.
std::int64_t wholeSeconds(std::optional<double> seconds);

}  // namespace mpeg
