// The three ID3v2 frame layouts. Each reads one frame header and its data from the tag into a
// new Frame (whose rawData, empty, may come with room for the data), or returns false when the
// tag has too few bytes left or the next id is not valid (which is how the zero padding after the
// last frame ends the tag).
#pragma once

#include <optional>
#include <string_view>

#include "Frame.h"
#include "TagLimits.h"
#include "TagStream.h"

namespace id3 {

// `data` says whether the data of a frame that gives no value is kept or passed over; data that
// is kept is charged to `limits` before it is read.
using FrameReader = bool (*)(TagStream&, FrameData data, TagLimits& limits, Frame& frame);

// ID3v2.2: 3-byte id, 3-byte big-endian size, no flags.
bool _readFrame_rev2(TagStream& tag, FrameData data, TagLimits& limits, Frame& frame);
// ID3v2.3: 4-byte id, 4-byte big-endian size, 2 flag bytes, then the fields the flags announce.
bool _readFrame_rev3(TagStream& tag, FrameData data, TagLimits& limits, Frame& frame);
// ID3v2.4: 4-byte id, 4-byte syncsafe size, 2 flag bytes, then the fields the flags announce.
bool _readFrame_rev4(TagStream& tag, FrameData data, TagLimits& limits, Frame& frame);

// True when every character is an upper-case ASCII letter or a digit.
bool _isValidId(std::string_view id);

}  // namespace id3
