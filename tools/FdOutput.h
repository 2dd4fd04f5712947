// An output stream buffer over a file descriptor that remembers why a write failed, so that a
// program can say it ("No space left on device") rather than only that it failed.
#pragma once

#include <array>
#include <streambuf>

namespace tagdump {

class FdOutput : public std::streambuf {
  public:
    explicit FdOutput(int fd);
    FdOutput(const FdOutput&) = delete;
    FdOutput& operator=(const FdOutput&) = delete;
    ~FdOutput() override;

    // The errno of the first write that failed; 0 while every write succeeded. After a failure
    // the stream using this buffer goes bad and nothing more is written.
    int error() const { return error_; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool writeOut();

    int fd_;
    int error_ = 0;
    std::array<char, 64 * 1024> buffer_;
};

}  // namespace tagdump
