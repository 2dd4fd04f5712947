// A ByteSource over a file opened by path. Reads the 10-byte header, then the tag through a
// window of bounded size, and never the audio after it; ID3v1 is one positioned read of the last
// 128 bytes, and so is each stretch of the audio sampled for its length (readAt). A long stretch
// of a regular file that the window does not hold and that is passed over (a picture) is not
// read: the file's offset moves past it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ByteSource.h"
#include "FileDescriptor.h"

namespace id3 {

class FileSource : public ByteSource {
  public:
    // Throws FileAccessError when the file cannot be opened; reads throw it when the file cannot
    // be read.
    explicit FileSource(const char* path);
    // Reads on from `start`, the current offset of `file`, which the caller opened for reading
    // as this source opens a path; the source owns it from now on. position() counts from
    // `start`. `path` names the file in messages and outlives the source.
    FileSource(const char* path, base::FileDescriptor file, std::uint64_t start);

    std::size_t read(std::size_t count, std::string& out) override;
    std::size_t read(std::size_t count, char* to) override;
    std::size_t skip(std::size_t count) override;
    int get() override;
    void unread(std::size_t count) override;
    void hintReadAhead(std::size_t count) override;
    void readPastHints(std::size_t count) override { pastHints_ = count; }
    std::uint64_t position() const override { return pos_; }
    bool readLast128(std::array<char, 128>& out) override;
    std::size_t readAt(std::uint64_t offset, std::size_t count, char* to) override;
    std::size_t heldAhead() const override { return held(); }
    std::optional<std::uint64_t> fileBytes() override;
    // The regular file's size, asked already by whoever opened it: the source asks no more.
    void knowFileBytes(std::uint64_t bytes) { fileBytes_ = std::optional<std::uint64_t>(bytes); }
    // Hands the open file over, once the source is done with: its offset is wherever the reads
    // left it.
    base::FileDescriptor releaseFile() { return std::move(fd_); }

  private:
    std::size_t held() const { return end_ - begin_; }
    // Hands on up to `count` held bytes, appended to `out` or passed over when it is null.
    std::size_t deliver(std::size_t count, std::string* out);
    // Holds at least `want` bytes (fewer only at the end of the file), reading ahead as far as
    // the hint allows within the window.
    void refill(std::size_t want);
    // Drops the bytes delivered, but the last few, which unread() can still give back.
    void compact();
    // Reads `wanted` more bytes (fewer only at the end of the file) onto the end of the window:
    // those the file's size shows at once, any others in chunks that start at kFirstChunk and
    // double, so that a size the file does not back costs at most one chunk and twice the bytes
    // really there.
    void fillInGrowingChunks(std::size_t wanted);
    // Makes room in the window for `count` more bytes after the ones held.
    void reserveMore(std::size_t count);
    // Reads `count` bytes, fewer only at the end of the file, straight onto the end of `out`,
    // for which read() made room as far as the file holds them.
    std::size_t readDirect(std::size_t count, std::string& out);
    // Reads up to `count` bytes into `to`; fewer only at the end of the data.
    std::size_t readInto(char* to, std::size_t count);
    // A regular file's size less start_ (see fileBytes()); 0 for anything else.
    std::uint64_t fileSize();
    // Bytes of the file after those read, as far as its size says; 0 when it has none.
    std::uint64_t bytesAhead();
    // Of the next `count` bytes, how many the file may hold: all of them while they go past what
    // is held by at most one chunk (a file that is shorter then costs no more than that chunk),
    // else as many as its size says.
    std::uint64_t mayHold(std::size_t count);
    // With the window delivered: passes over `count` bytes by moving the file's offset, as far as
    // the file's size says it holds them; returns how many (0 for a file that is not a regular
    // one, which is read instead).
    std::size_t seekOver(std::size_t count);

    const char* path_;  // the caller's, for messages; outlives this source
    base::FileDescriptor fd_;
    std::uint64_t start_ = 0;  // the file's offset where the source began
    // The file's size, asked of the system once: absent inside when it is not a regular file.
    std::optional<std::optional<std::uint64_t>> fileBytes_;
    // The window: bytes read from the file, the next to deliver at begin_; before begin_ the
    // last bytes delivered. Its room is not zero-filled before a read fills it.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t pos_ = 0;      // the next byte to deliver, from start_
    std::uint64_t aheadTo_ = 0;  // reads may fetch ahead up to here (the end of the tag)
    std::size_t pastHints_ = 0;  // and this much further (readPastHints)
    bool atEnd_ = false;         // the file has no more bytes
};

}  // namespace id3
