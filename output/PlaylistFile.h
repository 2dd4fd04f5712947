// Where a run's playlist is written, and how the finished playlist takes the old one's place, so
// that a run that fails or is interrupted leaves the old playlist exactly as it was.
//
// | the output                                   | how it is written                          |
// |----------------------------------------------|--------------------------------------------|
// | standard output, "/dev/stdout",              | through the descriptor the process has:    |
// | "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N"| never reopened, truncated or replaced      |
// | and any name of descriptor 1's or 2's file   | (see PlaylistTarget::inheritedDescriptor)  |
// | standard input, by any name                  | refused                                    |
// | a FIFO, character device or socket           | in place, opened without blocking          |
// | no file yet                                  | a temporary file in its folder, synced,    |
// |                                              | then put in place                          |
// | a regular file with one name, the user's     | a temporary file beside it with the same   |
// | own, whose ACL and user attributes the new   | mode, owner, group, ACL and user           |
// | file can carry, in a folder that takes new   | attributes, synced, renamed over it        |
// | files                                        |                                            |
// | any other regular file: reached through a    | the whole playlist first goes to a         |
// | link, hard-linked, another user's,           | temporary file (beside it, else in $TMPDIR |
// | attributes that cannot be carried, a folder  | or /tmp); once it is complete the old file |
// | that takes no new file                       | is opened through the kernel, overwritten  |
// |                                              | from its start, cut to length and synced   |
// | a regular file, or no file yet, under /dev,  | refused: no temporary file is made there   |
// | /proc or /sys                                |                                            |
// | anything else (a folder, a block device)     | refused                                    |
//
// The program never follows a link itself: the kernel's open does, with its checks
// (fs.protected_symlinks). An existing file is replaced only when its first bytes, read through
// the kernel's open, are a playlist's (see PlaylistContent), and a temporary file that cannot be
// made for lack of room, inodes, quota or descriptors ends the run before anything is written.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "FileDescriptor.h"
#include "PlaylistTarget.h"
#include "RunErrors.h"
#include "TemporaryFile.h"

struct stat;

namespace tunewright {

class PlaylistFile {
  public:
    // Opens the place to write; throws PlaylistCreateError "Cannot write <name>: <reason>", or,
    // when no temporary file could be made, PlaylistWriteError (see failure()).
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
    // of the playlist: "Error writing <name>: <reason>; the old playlist was kept" ("; no
    // playlist was written", "; the playlist is incomplete").
    PlaylistWriteError failure(const std::string& reason) const;

    // What a run that ends now leaves, as the end of a message: "; the old playlist was kept",
    // "; no playlist was written" or "; the playlist is incomplete".
    std::string whatIsLeft() const;
    // Whether `path`, as the walk forms it, names this file's own named temporary file, which a
    // walk of its folder meets like any other file.
    bool isOwnTemporary(std::string_view path) const;
    // Whether the run creates the playlist: nothing had the output's name when it started.
    bool createsNewFile() const { return way_ == Way::NewFile; }
    // The last component of the output's path as given ("list.m3u" of "lists/list.m3u").
    const std::string& finalName() const { return finalName_; }

  private:
    enum class Way { Descriptor, Device, NewFile, Replace, CopyOver };

    void useDescriptor(int fd);
    void openPath(TemporaryFile::Kind temporaries);
    void openDevice();
    void openNew(TemporaryFile::Kind temporaries);
    void openExisting(const struct stat& named, TemporaryFile::Kind temporaries);
    void refuseSystemFolder() const;
    bool replaceBeside(int old, const struct stat& info, TemporaryFile::Kind temporaries);
    void keepSafeFirst(TemporaryFile::Kind temporaries);
    void copyOverOld();
    bool isTheFileChecked(const struct stat& info) const;
    // After `written` more bytes of a temporary file: asks the system to start writing what it
    // holds to the disk, every kWritebackEvery bytes.
    void startWriteback(std::size_t written);
    [[noreturn]] void throwCreateError(int error) const;
    [[noreturn]] void throwWriteError(int error) const;

    std::string name_;  // for messages
    std::string path_;  // as given
    std::string finalName_;
    Way way_ = Way::NewFile;
    bool oldPlaylistExists_ = false;
    // The old playlist as it was checked, which the final copy must meet again.
    std::optional<std::pair<dev_t, ino_t>> checked_;
    // A link that leads to no file yet: the kernel's open creates what it names.
    bool createThroughLink_ = false;
    std::optional<TemporaryFile> temporary_;  // NewFile, Replace and CopyOver
    base::FileDescriptor file_;               // Device
    int fd_ = -1;                             // the descriptor written
    std::uint64_t written_ = 0;
    bool touched_ = false;           // the target's own bytes were written or may have changed
    std::size_t notHandedOver_ = 0;  // bytes written since the last startWriteback
};

}  // namespace tunewright
