// How far a read from an Ogg file's start must go to hold its tag (the first stream's second
// packet: the comment header), told from the file's first bytes alone, so that the reads in
// flight can fetch the tag with the first page instead of leaving the reader a read of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ogg {

// Where a read that holds the comment ends, counted from the file's start, as the pages in
// `firstBytes` tell: the end of the page on which the first stream's second packet ends, when
// they show it (the reader reads whole pages); else, when the packet goes on past the pages they
// show, the end of those pages and one longest page more (kMaxPageLength); the reader reads
// whatever lies further itself. Nothing when the bytes do not begin with a page header.
std::optional<std::uint64_t> tagExtent(std::string_view firstBytes);

}  // namespace ogg
