#include "FdOutput.h"

#include <unistd.h>

#include <cerrno>

namespace tagdump {

FdOutput::FdOutput(int fd) : fd_(fd) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FdOutput::~FdOutput() {
    writeOut();
}

bool FdOutput::writeOut() {
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t n = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        if (n > 0) next += n;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

FdOutput::int_type FdOutput::overflow(int_type c) {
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
