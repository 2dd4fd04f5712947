// A ByteSource over the first bytes of a file, fetched ahead by the caller (several files' at a
// time), that reads on from the open file where they end. It delivers the file's bytes from its
// start, exactly as FileSource would, with the same errors.
#pragma once

#include <array>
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

    std::string_view prefix_;
    std::size_t pos_ = 0;              // the next prefix byte; at its end, file_ delivers
    std::size_t deliveredByFile_ = 0;  // bytes file_ delivered that were not given back
    FileSource file_;
    const std::array<char, 128>* last128_;
};

}  // namespace id3
