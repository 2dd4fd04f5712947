// The playlist file: one path per line, each ended by a line feed, written through a buffer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tunewright {

class PlaylistWriter {
  public:
    // Creates the file or truncates an existing one; throws PlaylistCreateError
    // "Cannot write <path>: <reason>".
    explicit PlaylistWriter(std::string path);
    // Closes the file if close() was not called; a failure at that point is not reported.
    ~PlaylistWriter();
    PlaylistWriter(const PlaylistWriter&) = delete;
    PlaylistWriter& operator=(const PlaylistWriter&) = delete;

    // Writes the path, byte for byte, and a line feed. Throws PlaylistWriteError.
    void writeLine(std::string_view path);
    // Writes what is buffered and closes the file. Throws PlaylistWriteError.
    void close();

  private:
    void flush();
    [[noreturn]] void throwWriteError(int error);

    std::string path_;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t buffered_ = 0;
};

}  // namespace tunewright
