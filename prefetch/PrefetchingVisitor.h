// The walk of a filtered run with the selected files' tags fetched ahead: the walk runs up to
// TagPrefetch::kFilesAhead selected files ahead of the files being decided, and the files are
// passed on strictly in walk order, each selected one with its fetched bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "FileVisitor.h"
#include "TagPrefetch.h"

namespace id3 {
class ByteSource;
}

namespace tunewright {

// Receives the files of a walk one by one, in walk order.
class FileInTurnVisitor {
  public:
    virtual ~FileInTurnVisitor() = default;
    // Whether the file at `path` is selected, so that its tag is to be read.
    virtual bool selects(const std::string& path) const = 0;
    // A file that is not selected.
    virtual void otherFileVisited() = 0;
    // A selected file; `tagBytes` reads its bytes fetched ahead, or is null where the file is to
    // be read by its path. Valid only during the call.
    virtual void selectedFileVisited(const std::string& path, id3::ByteSource* tagBytes) = 0;
    // As FileVisitor::filesListed, passed on at once.
    virtual void filesListed(std::uint64_t count) = 0;
    // As FileVisitor::folderUnreadable, passed on at once: it changes no file's turn.
    virtual void folderUnreadable(const std::string& path, int error) = 0;
    // As FileVisitor::newPlaylistListed, in its turn.
    virtual void newPlaylistListed(const std::string& path) = 0;
};

class PrefetchingVisitor : public FileVisitor {
  public:
    PrefetchingVisitor(TagPrefetch& prefetch, FileInTurnVisitor& next)
        : prefetch_(prefetch), next_(next) {}

    void filesListed(std::uint64_t count) override { next_.filesListed(count); }
    void fileListed(const std::string& path, const SharedDirectory& directory) override;
    void folderUnreadable(const std::string& path, int error) override;
    void newPlaylistListed(const std::string& path) override;
    // Passes on the files waiting, closing what they hold, and opens no more ahead.
    bool giveBackDescriptors() override;
    // Passes on the files still waiting; call when the walks are done.
    void finish();

  private:
    void passOldest();

    TagPrefetch& prefetch_;
    FileInTurnVisitor& next_;
    // For each file in the prefetch, oldest first: the files visited after it and before the
    // next one added, which are not fetched.
    std::deque<std::uint64_t> othersAfter_;
};

}  // namespace tunewright
