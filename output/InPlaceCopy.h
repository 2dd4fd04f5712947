// The last step for a playlist that cannot be replaced by renaming (reached through a link,
// hard-linked, another user's, in a folder that takes no new file): the complete playlist,
// kept safe in a temporary file, is copied over the old one's bytes.
#pragma once

#include <cstdint>

namespace tunewright {

// Reserves room for `length` bytes in `target` where the file system can, overwrites `target`
// from its start with the first `length` bytes of `source`, cuts it to that length and syncs it.
// Returns 0, or the errno of the step that failed; `started` is set once `target`'s bytes may
// have changed (a failure before that leaves them as they were).
int copyOver(int target, int source, std::uint64_t length, bool& started);

}  // namespace tunewright
