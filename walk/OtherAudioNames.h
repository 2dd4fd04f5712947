// Counts the files a run passes over that are named like audio all the same: a name that ends
// with ".mp3", ".m4a", ".flac", ".ogg", ".opus" or ".wav" in any letter case (".MP3",
// ".Flac"), on a path the run does not select (nor would but for a line feed); and, apart, those
// of them that --modern would select (isModernAudioPath). Sits in front of the run's visitor and
// passes every call on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "FileVisitor.h"

namespace tunewright {

// Whether the file's name ends with one of the audio extensions above, in any ASCII case.
bool hasAudioName(std::string_view path);

class OtherAudioNames : public FileVisitor {
  public:
    // `modern`: the run selects by isModernAudioPath, not by isAudioPath.
    explicit OtherAudioNames(FileVisitor& next, bool modern = false)
        : next_(next), modern_(modern) {}

    void filesListed(std::uint64_t count) override { next_.filesListed(count); }
    void fileListed(const std::string& path, const SharedDirectory& directory) override;
    void folderUnreadable(const std::string& path, int error) override;
    void newPlaylistListed(const std::string& path) override;
    bool giveBackDescriptors() override;

    // Files with an audio name that the run did not select.
    std::uint64_t passedOver() const { return passedOver_; }
    // Files the run did not select that --modern would have (none under --modern).
    std::uint64_t modernNames() const { return modernNames_; }

  private:
    void count(const std::string& path);

    FileVisitor& next_;
    bool modern_;
    std::uint64_t passedOver_ = 0;
    std::uint64_t modernNames_ = 0;
};

}  // namespace tunewright
