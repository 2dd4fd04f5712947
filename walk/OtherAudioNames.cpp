#include "OtherAudioNames.h"

#include <array>

#include "AudioPath.h"

namespace tunewright {
namespace {

constexpr std::array<std::string_view, 6> kAudioExtensions = {".mp3", ".m4a",  ".flac",
                                                              ".ogg", ".opus", ".wav"};

}  // namespace

bool hasAudioName(std::string_view path) {
    for (std::string_view extension : kAudioExtensions)
        if (nameEndsWithIgnoringCase(path, extension)) return true;
    return false;
}

void OtherAudioNames::count(const std::string& path) {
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
