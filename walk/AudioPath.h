// Which paths the run selects as audio files.
#pragma once

#include <array>
#include <string_view>

namespace tunewright {

// True when the path holds ".mp3", ".mp4a" or ".mp4p" starting at its second character or later,
// with no line feed before it. Case-sensitive, and the whole path counts, not just the name's
// extension: 'notes.mp3.txt' and 'live.mp3s/x' are selected, 'song.MP3' is not.
//
// This is exactly the prefix match of the expressions ".+\.mp3", ".+\.mp4a" and ".+\.mp4p":
// ".+" needs at least one character before the dot and matches no line feed.
bool isAudioPath(std::string_view path);

// True when isAudioPath would be were each line feed an ordinary character: a path such as
// "a\n.mp3". It names an audio file all the same, which cannot be one line of a playlist.
bool isAudioPathButForLineFeeds(std::string_view path);

// The endings of the audio names that --modern selects, in lower case.
inline constexpr std::array<std::string_view, 13> kModernAudioExtensions = {
    ".mp3", ".m4a", ".m4b",  ".mp4a", ".mp4p", ".aac", ".flac",
    ".ogg", ".oga", ".opus", ".wav",  ".aiff", ".aif"};

// Whether the path's last component ends with `lowerEnd` in any ASCII letter case, with at
// least one character before it (".mp3" alone is no audio name).
bool nameEndsWithIgnoringCase(std::string_view path, std::string_view lowerEnd);

// The rule of --modern: the path's last component ends with one of kModernAudioExtensions in
// any ASCII letter case. 'SONG.MP3' and 'a.Flac' are selected; 'song.mp3.part' and every file
// below 'live.mp3s' are not.
bool isModernAudioPath(std::string_view path);

}  // namespace tunewright
