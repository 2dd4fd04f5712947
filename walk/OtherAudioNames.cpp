#include "OtherAudioNames.h"

#include <array>

#include "AudioPath.h"

namespace tunewright {
namespace {

constexpr std::array<std::string_view, 6> kAudioExtensions = {".mp3", ".m4a",  ".flac",
                                                              ".ogg", ".opus", ".wav"};

// Whether the path ends with ".mp3", ".mp4a" or ".mp4p", as written, after its first character.
bool endsWithSelectedMark(std::string_view path) {
    for (std::string_view mark :
         {std::string_view(".mp3"), std::string_view(".mp4a"), std::string_view(".mp4p")})
        if (path.size() > mark.size() && path.ends_with(mark)) return true;
    return false;
}

}  // namespace

bool hasAudioName(std::string_view path) {
    for (std::string_view extension : kAudioExtensions)
        if (nameEndsWithIgnoringCase(path, extension)) return true;
    return false;
}

void OtherAudioNames::count(const std::string& path) {
    // Most paths end as a selected file's do: such a path holds the mark after its first
    // character, so it is selected (or left out for a line feed), whatever comes before.
    if (!modern_ && endsWithSelectedMark(path)) return;
    // A selected name with a line feed is counted as left out, not as passed over.
    if (modern_) {
        if (!isModernAudioPath(path) && hasAudioName(path)) ++passedOver_;
        return;
    }
    if (isAudioPath(path) || isAudioPathButForLineFeeds(path)) return;
    if (hasAudioName(path)) ++passedOver_;
    if (isModernAudioPath(path)) ++modernNames_;
}

void OtherAudioNames::fileListed(const std::string& path, const SharedDirectory& directory) {
    count(path);
    next_.fileListed(path, directory);
}

void OtherAudioNames::folderUnreadable(const std::string& path, int error) {
    next_.folderUnreadable(path, error);
}

void OtherAudioNames::newPlaylistListed(const std::string& path) {
    count(path);
    next_.newPlaylistListed(path);
}

bool OtherAudioNames::giveBackDescriptors() {
    return next_.giveBackDescriptors();
}

}  // namespace tunewright
