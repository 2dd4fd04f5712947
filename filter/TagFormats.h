// Which reader reads a selected file's tag: the ID3 reader, or, under --modern, the reader of the
// format the name's ending says (in any letter case). ".mp4a" and ".mp4p", which the window
// selects and reads as ID3, stay ID3; ".aac" (ADTS, whose tag is ID3 if any) too.
#pragma once

#include <string_view>

namespace tunewright {

// Chunked: WAV or AIFF, whose ID3 tag sits in a chunk of its own.
enum class TagFormat { Id3, Flac, Ogg, Mp4, Chunked };

TagFormat tagFormatOf(std::string_view path, bool modern);

}  // namespace tunewright
