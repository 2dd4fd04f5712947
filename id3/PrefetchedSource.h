// A ByteSource over the first bytes of a file, fetched ahead by the caller (several files' at a
// time), that reads on from the open file where they end. It delivers the file's bytes from its
// start, exactly as FileSource would, with the same errors and positions. Past the fetched bytes
// it reads through a FileSource, no further ahead than the tag's end and at most kReadAhead at a
// time, so that a long stretch passed over (the picture of a values-only read) is skipped by
// moving the file's offset, not read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ByteSource.h"
#include "FileDescriptor.h"
#include "FileSource.h"

namespace id3 {

class PrefetchedSource : public ByteSource {
  public:
    // `prefix`: the file's first bytes, kept by the caller until the source is gone. `file`: the
    // file, open for reading with its offset at the end of `prefix`. `last128`: the file's last
    // 128 bytes when they were fetched too, else null. `fileBytes`: the regular file's size when
    // it was asked with them. `path` names the file in messages and outlives the source.
    PrefetchedSource(const char* path, base::FileDescriptor file, std::string_view prefix,
                     const std::array<char, 128>* last128,
                     std::optional<std::uint64_t> fileBytes = std::nullopt);

    std::size_t read(std::size_t count, std::string& out) override;
    std::size_t read(std::size_t count, char* to) override;
    std::size_t skip(std::size_t count) override;
    int get() override;
    void unread(std::size_t count) override;
    void hintReadAhead(std::size_t count) override;
    void readPastHints(std::size_t count) override { pastHints_ = count; }
    std::uint64_t position() const override;
    bool readLast128(std::array<char, 128>& out) override;
    // From the fetched bytes when they hold the whole stretch, else from the file.
    std::size_t readAt(std::uint64_t offset, std::size_t count, char* to) override;
    std::size_t heldAhead() const override;
    std::optional<std::uint64_t> fileBytes() override;
    // More of the file's bytes fetched ahead, from `offset`, kept by the caller until the source
    // is gone: readAt() takes a stretch they hold from them.
    void holdAlso(std::uint64_t offset, std::string_view bytes) {
        alsoAt_ = offset;
        also_ = bytes;
    }
    // Hands the open file over, once the source is done with, so that the caller closes it.
    base::FileDescriptor releaseFile() { return rest_ ? rest_->releaseFile() : std::move(file_); }

  private:
    // Moves on in the prefix by up to `count` bytes; returns how far.
    std::size_t fromPrefix(std::size_t count);
    // The source of the bytes after the prefix, opened on first use.
    FileSource& rest();
    // Before reading `count` bytes after the prefix: lets the file fetch up to the tag's end.
    FileSource& restFor(std::size_t count);

    const char* path_;
    std::string_view prefix_;
    std::size_t inPrefix_ = 0;   // bytes of the prefix delivered or passed over
    std::uint64_t tagEnd_ = 0;   // where the bytes announced by a hint end; 0 before one
    std::size_t pastHints_ = 0;  // bytes read after them too (readPastHints)
    base::FileDescriptor file_;  // until rest_ takes it over
    std::optional<FileSource> rest_;
    const std::array<char, 128>* last128_;
    std::optional<std::uint64_t> fileBytes_;
    std::uint64_t alsoAt_ = 0;
    std::string_view also_;
};

}  // namespace id3
