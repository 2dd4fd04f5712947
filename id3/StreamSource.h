// A ByteSource over a caller's open stream, read from its current position. The stream is left
// open; its exception mask is restored when the source goes away.
#pragma once

#include <cstdint>
#include <istream>

#include "ByteSource.h"

namespace id3 {

class StreamSource : public ByteSource {
  public:
    explicit StreamSource(std::istream& stream);
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;
    ~StreamSource() override;

    std::size_t read(std::size_t count, std::string& out) override;
    std::size_t skip(std::size_t count) override;
    int get() override;
    void unread(std::size_t count) override;
    std::uint64_t position() const override { return position_; }
    bool readLast128(std::array<char, 128>& out) override;

  private:
    std::istream& stream_;
    std::ios_base::iostate savedExceptions_;
    std::uint64_t position_ = 0;  // bytes delivered
};

}  // namespace id3
