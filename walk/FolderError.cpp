/*
 * Words a folder's failure; strerror's text may change at its next call.
 */
#include "FolderError.h"

#include <cstring>

namespace tunewright {

const char* folderErrorText(int error) {
    return error == kFolderReplaced ? "changed during the run" : std::strerror(error);
}

}  // namespace tunewright
