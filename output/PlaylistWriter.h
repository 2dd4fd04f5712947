// The playlist: one path per line, each ended by a line feed, written through a buffer into a
// PlaylistFile, which puts it in place when it is complete.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PlaylistFile.h"

namespace tunewright {

class PlaylistWriter {
  public:
    // Opens the target (see PlaylistFile); throws PlaylistCreateError
    // "Cannot write <path>: <reason>".
    explicit PlaylistWriter(
        const PlaylistTarget& target,
        TemporaryFile::Kind temporaries = TemporaryFile::Kind::UnnamedWherePossible);

    // Writes the path, byte for byte, and a line feed. Throws PlaylistWriteError.
    void writeLine(std::string_view path);
    // Writes what is buffered and puts the playlist in place. Throws PlaylistWriteError. A
    // writer destroyed without it leaves an old playlist as it was, unless it is a descriptor or
    // a device, written as the run goes (see PlaylistFile).
    void commit();

    // See PlaylistFile.
    PlaylistWriteError failure(const std::string& reason) const { return file_.failure(reason); }
    std::string whatIsLeft() const { return file_.whatIsLeft(); }
    bool isOwnTemporary(std::string_view path) const { return file_.isOwnTemporary(path); }
    bool createsNewFile() const { return file_.createsNewFile(); }
    const std::string& finalName() const { return file_.finalName(); }

  private:
    void flush();

    PlaylistFile file_;
    std::vector<char> buffer_;
    std::size_t buffered_ = 0;
};

}  // namespace tunewright
