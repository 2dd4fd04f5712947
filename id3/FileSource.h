// A ByteSource over a file opened by path. Reads the 10-byte header, then the tag in one read,
// and never the audio after it; ID3v1 is one positioned read of the last 128 bytes.
#pragma once

#include <memory>
#include <string>

#include "id3/ByteSource.h"

namespace id3 {

// Owns one open file descriptor and closes it when destroyed.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int get() const { return fd_; }

  private:
    int fd_;
};

class FileSource : public ByteSource {
  public:
    // Throws OpenError when the file cannot be opened.
    explicit FileSource(const char* path);
    // Reads on from the current offset of `fd`, a file the caller opened for reading; the source
    // owns it from now on. `path` names it in messages.
    FileSource(const char* path, int fd) : path_(path), fd_(fd) {}

    std::size_t read(std::size_t count, std::string& out) override;
    std::size_t skip(std::size_t count) override;
    int get() override;
    void unread(std::size_t count) override;
    void expect(std::size_t count) override;
    bool readLast128(std::array<char, 128>& out) override;

  private:
    // Makes up to `count` bytes from pos_ on available in the buffer; returns how many are.
    std::size_t buffer(std::size_t count);
    // Reads up to `count` more bytes from the file onto the end of the buffer; returns how many.
    std::size_t fill(std::size_t count);
    // The same with a single read, which may give fewer bytes.
    std::size_t readOnce(std::size_t count);
    // Makes room for `count` more bytes after the ones read.
    void reserveMore(std::size_t count);

    const char* path_;  // the caller's, for messages; outlives this source
    FileDescriptor fd_;
    // Every byte read from the start of the file so far. Its room is not zero-filled before a
    // read fills it.
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;      // bytes read
    std::size_t capacity_ = 0;  // room in buffer_
    std::size_t pos_ = 0;       // the next byte to deliver
    bool atEnd_ = false;        // the file has no more bytes
};

}  // namespace id3
