// Which paths the run selects as audio files.
#pragma once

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

}  // namespace tunewright
