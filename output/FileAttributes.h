// What a new file must carry to take an old one's place unnoticed: owner, group, access ACL,
// user extended attributes and mode.
#pragma once

#include <sys/stat.h>

namespace tunewright {

// Gives the file open as `to` the owner and group of the file open as `from` (described by
// `old`), its access ACL ("system.posix_acl_access") and its "user." extended attributes, then
// its mode. False when one of them cannot be given (a group the process is not in, a file
// system that holds no such attribute): the new file would not be the old one's equal.
bool carryAttributes(int from, int to, const struct stat& old);

}  // namespace tunewright
