// The open of a selected file in its turn, for the tag reader, where it was not opened ahead.
#pragma once

#include <string>

#include "FileDescriptor.h"
#include "FileVisitor.h"

namespace tunewright {

// Opens the file at `path` as the tag reader opens it. Where the process is out of descriptors,
// asks `walk` (if any) to let go of the directories it holds open, and tries once more. Holds
// nothing where the file cannot be opened: the reader, opening it by its path, then meets the
// failure itself.
base::FileDescriptor openInTurn(const std::string& path, DirectoryHolder* walk);

}  // namespace tunewright
