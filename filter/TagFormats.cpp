/*
 * Chooses the tag reader from the path's ending alone, without opening the file: without the
 * modern flag the answer is Id3 at once, otherwise the first entry of the table whose ending
 * matches the path's tail decides, and a path matching none falls back to Id3.
 */
#include "TagFormats.h"

#include <array>

namespace tunewright {
namespace {

struct FormatEnding {
    std::string_view lowerEnd;
    TagFormat format;
};

// Every other name is read as ID3.
constexpr std::array<FormatEnding, 9> kFormatEndings = {{
    {".flac", TagFormat::Flac},
    {".ogg", TagFormat::Ogg},
    {".oga", TagFormat::Ogg},
    {".opus", TagFormat::Ogg},
    {".m4a", TagFormat::Mp4},
    {".m4b", TagFormat::Mp4},
    {".wav", TagFormat::Chunked},
    {".aiff", TagFormat::Chunked},
    {".aif", TagFormat::Chunked},
}};

bool endsWithIgnoringCase(std::string_view path, std::string_view lowerEnd) {
    // Keeps the subtraction below from wrapping round when the path is shorter than the ending.
    if (path.size() < lowerEnd.size()) return false;
    const std::string_view end = path.substr(path.size() - lowerEnd.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char c =
            end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
        // Only the path's letter was lowered, so the table's endings must be in lower case to
        // match.
        if (c != lowerEnd[i]) return false;
    }
    return true;
}

}  // namespace

TagFormat tagFormatOf(std::string_view path, bool modern) {
    if (!modern) return TagFormat::Id3;
    for (const FormatEnding& ending : kFormatEndings)
        if (endsWithIgnoringCase(path, ending.lowerEnd)) return ending.format;
    return TagFormat::Id3;
}

}  // namespace tunewright
