// The reasons a folder is reported unreadable (FileVisitor::folderUnreadable), as messages give
// them.
#pragma once

#include <cerrno>

namespace tunewright {

// A folder met inside the tree that is no longer the one its parent listed when the walk came to
// open it: another folder, a link or a file took its name. ESTALE, as a network file system says
// of a folder that went away on the server meanwhile, so that both read the same.
inline constexpr int kFolderReplaced = ESTALE;

// The reason for messages: the system's text, "changed during the run" for a replaced folder.
const char* folderErrorText(int error);

}  // namespace tunewright
