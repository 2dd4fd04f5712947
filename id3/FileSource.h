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
    // Throws FileAccessError when the file cannot be opened; reads throw it when the file cannot
    // be read.
    explicit FileSource(const char* path);

    std::size_t read(std::size_t count, std::string& out) override;
    std::size_t skip(std::size_t count) override;
    int get() override;
    void unread(std::size_t count) override;
    void hintReadAhead(std::size_t count) override;
    std::uint64_t position() const override { return pos_; }
    bool readLast128(std::array<char, 128>& out) override;

  private:
    // Makes up to `count` bytes from pos_ on available in the buffer; returns how many are.
    std::size_t buffer(std::size_t count);
    // Reads `wanted` more bytes (fewer only at the end of the file) in chunks that start at
    // kFirstChunk and double: a size the file does not back costs at most one chunk and twice
    // the bytes really there.
    void fillInGrowingChunks(std::size_t wanted);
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
