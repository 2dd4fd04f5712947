#include "OtherAudioNames.h"

#include <array>

#include "AudioPath.h"
#include "PathParts.h"

namespace tunewright {
namespace {

constexpr std::array<std::string_view, 6> kAudioExtensions = {".mp3", ".m4a",  ".flac",
                                                              ".ogg", ".opus", ".wav"};

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view lowerEnd) {
    if (text.size() < lowerEnd.size()) return false;
    const std::string_view end = text.substr(text.size() - lowerEnd.size());
    for (std::size_t i = 0; i < end.size(); ++i)
        if (lowerAscii(end[i]) != lowerEnd[i]) return false;
    return true;
}

}  // namespace

bool hasAudioName(std::string_view path) {
    const std::string_view name = base::lastComponentOf(path);
    for (std::string_view extension : kAudioExtensions)
        if (name.size() > extension.size() && endsWithIgnoringCase(name, extension)) return true;
    return false;
}

void OtherAudioNames::count(const std::string& path) {
    // A selected name with a line feed is counted as left out, not as passed over.
    if (hasAudioName(path) && !isAudioPath(path) && !isAudioPathButForLineFeeds(path))
        ++passedOver_;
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
