#include "AudioPath.h"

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

}  // namespace tunewright
