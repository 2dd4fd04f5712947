#include "AudioPath.h"

namespace tunewright {

bool isAudioPath(std::string_view path) {
    // Only the part before the first line feed can hold a match.
    const std::string_view head = path.substr(0, path.find('\n'));
    for (std::size_t dot = head.find(".mp", 1); dot != std::string_view::npos;
         dot = head.find(".mp", dot + 1)) {
        const std::string_view rest = head.substr(dot + 3);
        if (rest.starts_with('3') || rest.starts_with("4a") || rest.starts_with("4p")) return true;
    }
    return false;
}

}  // namespace tunewright
