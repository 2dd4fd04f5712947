#include "AudioPath.h"

#include "PathParts.h"

namespace tunewright {
namespace {

// Whether `head` holds ".mp3", ".mp4a" or ".mp4p" after its first character.
bool holdsAudioMark(std::string_view head) {
    for (std::size_t dot = head.find(".mp", 1); dot != std::string_view::npos;
         dot = head.find(".mp", dot + 1)) {
        const std::string_view rest = head.substr(dot + 3);
        if (rest.starts_with('3') || rest.starts_with("4a") || rest.starts_with("4p")) return true;
    }
    return false;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithIgnoringCase(std::string_view name, std::string_view lowerEnd) {
    if (name.size() <= lowerEnd.size()) return false;
    const std::string_view end = name.substr(name.size() - lowerEnd.size());
    for (std::size_t i = 0; i < end.size(); ++i)
        if (lowerAscii(end[i]) != lowerEnd[i]) return false;
    return true;
}

}  // namespace

bool isAudioPath(std::string_view path) {
    // Only the part before the first line feed can hold a match.
    return holdsAudioMark(path.substr(0, path.find('\n')));
}

bool isAudioPathButForLineFeeds(std::string_view path) {
    const std::size_t feed = path.find('\n');
    return feed != std::string_view::npos && !holdsAudioMark(path.substr(0, feed)) &&
           holdsAudioMark(path);
}

bool nameEndsWithIgnoringCase(std::string_view path, std::string_view lowerEnd) {
    return endsWithIgnoringCase(base::lastComponentOf(path), lowerEnd);
}

bool isModernAudioPath(std::string_view path) {
    // Every ending starts with a dot, so a name without one is passed over at once.
    const std::string_view name = base::lastComponentOf(path);
    if (name.find('.') == std::string_view::npos) return false;
    for (std::string_view extension : kModernAudioExtensions)
        if (endsWithIgnoringCase(name, extension)) return true;
    return false;
}

}  // namespace tunewright
