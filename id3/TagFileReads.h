// How a tag file is opened and how much of a tag is read at once: shared by the reader and by
// what opens and fetches tags ahead of it, which must open files as the reader would and must
// not fetch more than it would read.
#pragma once

#include <fcntl.h>

#include <cstddef>

namespace id3 {

// O_NONBLOCK: a FIFO named like an audio file must not hang the reader on open or read.
inline constexpr int kTagOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// The most of a tag that FileSource holds in its window, and so the most read of it at once.
inline constexpr std::size_t kTagWindow = 4 * 1024 * 1024;

}  // namespace id3
