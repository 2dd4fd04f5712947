// Whether an existing file holds a playlist, told from its first bytes and its size: only a
// playlist is ever replaced by one, whatever the file is called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tunewright {

// How much of a file's start the test looks at.
inline constexpr std::size_t kPlaylistTestBytes = 1024 * 1024;

// False, in this order, when `start` (up to the first kPlaylistTestBytes of a file of
// `fileSize` bytes):
// - shows audio (an ID3 tag, an MPEG frame, a FLAC, Ogg, RIFF, MP4, MIDI, AIFF, WavPack, Monkey's
//   Audio, Sun audio, ... file), tested before any rule of text encoding, as FF FE starts both
//   an MPEG Layer I frame and UTF-16 text;
// - is not text: a NUL byte anywhere, or, after a UTF-16 byte-order mark, U+0000, a control
//   character other than tab, line feed and carriage return, or a lone surrogate;
// - starts with "#!": a script;
// - belongs to a file larger than kPlaylistTestBytes and holds no line that looks like a
//   playlist's: a path, a URL or a comment ("#EXTM3U", "#EXTINF:...", "# ...").
// An empty file is a playlist.
bool holdsPlaylist(std::string_view start, std::uint64_t fileSize);

}  // namespace tunewright
