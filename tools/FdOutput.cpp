/*
 * Gathers characters in a fixed buffer and writes them to the descriptor when it fills, on a flush
 * and at destruction.
 */
#include "FdOutput.h"

#include <string_view>

#include "WriteAll.h"

namespace tagdump {

FdOutput::FdOutput(int fd) : fd_(fd) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FdOutput::~FdOutput() {
    writeOut();
}

bool FdOutput::writeOut() {
    // Once a write has failed, later calls drop the buffered bytes and keep the first error.
    if (error_ == 0)
        error_ = base::writeAll(
            fd_, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

FdOutput::int_type FdOutput::overflow(int_type c) {
    // Success leaves the buffer empty, so c has room below.
    if (!writeOut()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FdOutput::sync() {
    return writeOut() ? 0 : -1;
}

}  // namespace tagdump
