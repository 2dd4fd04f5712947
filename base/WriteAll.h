// Writing a whole buffer to a descriptor, the one way every program of the project does it.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace base {

// Writes all of `bytes` to `fd`. A write interrupted by a signal is repeated; a descriptor that
// is not ready (a non-blocking pipe or FIFO: EAGAIN) is waited for; a write that takes nothing
// is an I/O error (EIO), so the loop cannot spin. `written` is told of every chunk that went out.
// Returns 0 when everything was written, else the errno of the write that failed.
int writeAll(int fd, std::string_view bytes,
             const std::function<void(std::size_t)>& written = nullptr);

}  // namespace base
