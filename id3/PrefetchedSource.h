// A ByteSource over the first bytes of a file, fetched ahead by the caller (several files' at a
// time), that reads on from the open file where they end. It delivers the file's bytes from its
// start, exactly as FileSource would, with the same errors. Past the fetched bytes it reads no
// further ahead than the tag's end, and it passes over a long stretch of a regular file (the
// picture of a values-only read) by moving the file's offset instead of reading it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "id3/FileSource.h"

namespace id3 {

class PrefetchedSource : public ByteSource {
  public:
    // `prefix`: the file's first bytes, kept by the caller until the source is gone. `fd`: the
    // file, open for reading with its offset at the end of `prefix`; the source owns it. `last128`:
    // the file's last 128 bytes when they were fetched too, else null. `path` names the file in
    // messages and outlives the source.
    PrefetchedSource(const char* path, int fd, std::string_view prefix,
                     const std::array<char, 128>* last128);

    std::size_t read(std::size_t count, std::string& out) override;
    std::size_t skip(std::size_t count) override;
    int get() override;
    void unread(std::size_t count) override;
    void expect(std::size_t count) override;
    bool readLast128(std::array<char, 128>& out) override;

  private:
    std::size_t fromPrefix(std::size_t count);  // moves on in the prefix; returns how far
    // Before reading `count` bytes from the file: lets it fetch up to the tag's end at once.
    void readAheadFor(std::size_t count);
    // Passes over `count` bytes of the file by moving its offset; returns how many there were,
    // or nothing where the file is not a regular one.
    std::optional<std::size_t> seekOver(std::size_t count);

    std::string_view prefix_;
    int fd_;                             // owned by file_
    std::size_t pos_ = 0;                // bytes delivered or passed over, from the file's start
    std::uint64_t fileConsumed_ = 0;     // of these, the ones that came after the prefix
    std::uint64_t tagEnd_ = 0;           // where the expected bytes end; 0 before a hint
    std::optional<std::uint64_t> size_;  // the file's size, once asked; 0 if not regular
    bool fileHasRead_ = false;           // file_ has read from the file
    FileSource file_;
    const std::array<char, 128>* last128_;
};

}  // namespace id3
