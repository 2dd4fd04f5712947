// Where a run's playlist is written, and how the finished playlist takes the old one's place, so
// that a run that fails or is interrupted leaves the old playlist exactly as it was.
//
// - A regular file, or a new one, is written as a temporary file in the same folder (see
//   TemporaryFile) with the old file's mode (and owner and group, where the process may give
//   them), and renamed over it by commit(). A symbolic link is followed: its target is replaced
//   and the link kept. An existing file that the process may not write is refused, as it was
//   when it was written in place.
// - Where that folder takes no new file, or the existing file belongs to another user (which a
//   process other than root cannot give a new file), a writable existing file is written in
//   place; it is truncated only when the first bytes are written.
// - Anything that is not a regular file (a FIFO, a device) is written in place and never
//   replaced. It is opened without blocking, so a FIFO without a reader fails at once ("No such
//   device or address"); once open, writing blocks as usual.
// - Standard output is written in place and left open.
// A file name that is an audio path (".mp3", ".mp4a" or ".mp4p" after its first character) is
// refused before anything is opened: the playlist would replace a song.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "FileDescriptor.h"
#include "PlaylistTarget.h"
#include "RunErrors.h"
#include "TemporaryFile.h"

namespace tunewright {

class PlaylistFile {
  public:
    // Opens the place to write; throws PlaylistCreateError "Cannot write <name>: <reason>".
    explicit PlaylistFile(
        const PlaylistTarget& target,
        TemporaryFile::Kind temporaries = TemporaryFile::Kind::UnnamedWherePossible);
    // Without commit(): a temporary file is dropped, and the old playlist stays as it was.
    ~PlaylistFile() = default;
    PlaylistFile(const PlaylistFile&) = delete;
    PlaylistFile& operator=(const PlaylistFile&) = delete;

    // Writes all of `bytes`; throws PlaylistWriteError.
    void write(std::string_view bytes);
    // Puts the complete playlist in place; throws PlaylistWriteError.
    void commit();

    // The error for a run that stopped for `reason` (e.g. "out of memory"), saying what became
    // of the playlist: "Error writing <name>: <reason>; the old playlist was kept".
    PlaylistWriteError failure(const std::string& reason) const;

    // Whether `path`, as the walk forms it, names this file's own named temporary file, which a
    // walk of its folder meets like any other file.
    bool isOwnTemporary(std::string_view path) const;
    // Whether the run creates the playlist file (none existed), and its path once links are
    // followed.
    bool createsNewFile() const { return way_ == Way::Replace && !oldPlaylistExists_; }
    const std::string& finalName() const { return finalPath_; }

  private:
    enum class Way { Replace, InPlace, Device, StandardOutput };

    void openFile(const std::string& path, TemporaryFile::Kind temporaries);
    void openInPlace(const std::string& path, Way way, int flags);
    void useStandardOutput();
    // After `written` more bytes of a temporary file: asks the system to start writing what it
    // holds to the disk, every kWritebackEvery bytes.
    void startWriteback(std::size_t written);
    [[noreturn]] void throwCreateError(int error) const;
    [[noreturn]] void throwWriteError(int error) const;
    std::string whatIsLeft() const;

    std::string name_;  // for messages
    Way way_ = Way::Replace;
    std::string finalPath_;  // what the target names once its links are followed
    bool oldPlaylistExists_ = false;
    std::optional<TemporaryFile> temporary_;  // Replace
    base::FileDescriptor file_;               // InPlace and Device
    int fd_ = -1;                             // the descriptor written
    bool touched_ = false;                    // something was truncated or written
    std::size_t notHandedOver_ = 0;           // bytes written since the last startWriteback
};

}  // namespace tunewright
