// Which reader reads a selected file's tag: the ID3 reader, or, under --modern, the reader of the
// format the name's ending says (in any letter case).
#pragma once

#include <string_view>

namespace tunewright {

enum class TagFormat { Id3, Flac, Ogg };

TagFormat tagFormatOf(std::string_view path, bool modern);

}  // namespace tunewright
