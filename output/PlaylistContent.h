// Whether an existing file holds a playlist, told from its first bytes: only a playlist is ever
// replaced by one, whatever the file is called.
#pragma once

#include <cstddef>
#include <string_view>

namespace tunewright {

// How much of a file's start the test looks at.
inline constexpr std::size_t kPlaylistTestBytes = 4096;

// False when `start` (up to the first kPlaylistTestBytes of a file) shows audio (an ID3 tag, an
// MPEG frame, a FLAC, Ogg, RIFF, MP4, MIDI, AIFF, WavPack, Monkey's Audio, Sun audio, ... file)
// or holds a NUL byte, as no text but UTF-16 with a byte-order mark does; then no U+0000 may
// appear. An empty file is a playlist.
bool holdsPlaylist(std::string_view start);

}  // namespace tunewright
