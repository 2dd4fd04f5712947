// The boxes held in a buffer: each found by its size and type, checked against the buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mp4 {

struct Box {
    std::string_view type;  // 4 bytes
    std::string_view body;  // after the size, the type and any 64-bit size
    std::uint64_t offset;   // of the body, in the file
};

// The first child of `type` among the boxes that fill `bytes` (at `offset` in the file); absent
// when there is none. Throws FormatError for a box whose size is too small or runs past `bytes`.
std::optional<Box> childBox(std::string_view bytes, std::uint64_t offset, std::string_view type);

// Calls `visit(box)` for each box that fills `bytes`, in order; the same checks.
template <typename Visit>
void forEachBox(std::string_view bytes, std::uint64_t offset, Visit visit);

// The big-endian unsigned number of `width` bytes (at most 8) at `at` in `bytes`, which holds
// them.
std::uint64_t bigEndian(std::string_view bytes, std::uint64_t at, std::size_t width);

// One box's header at the start of `bytes`: its type, and its whole size (0: to the end of
// `bytes`); checked as childBox says.
Box boxAt(std::string_view bytes, std::uint64_t offset, std::size_t& size);

template <typename Visit>
void forEachBox(std::string_view bytes, std::uint64_t offset, Visit visit) {
    while (!bytes.empty()) {
        std::size_t size = 0;
        visit(boxAt(bytes, offset, size));
        bytes.remove_prefix(size);
        offset += size;
    }
}

}  // namespace mp4
