// A library holding every kind of file a filtered run meets, for the tests that read it both
// ways (many tags in flight, and one at a time) and compare.
#pragma once

#include <string>

#include "TempDir.h"

namespace tunewright::test {

// Fills `folder` (relative to the tree) with: good ID3v2.2, 2.3 and 2.4 tags; a tag longer than a
// page and one longer than what a reader fetches at once; unsynchronised tags whose un-stuffing
// reads past the tag; ID3v1 tags in files of 128 bytes, of less than a page and of more;
// malformed tags, tags past the reader's limits; files too short for a header; untagged audio;
// links to good files, to nothing, to themselves, to a directory, to devices and to a file that
// opens but cannot be read; a hard link; a pipe; a file without read permission; a path holding
// a line break; files that are not selected; a folder of more files than are fetched ahead at
// once; and folders nested as in a music library, more than are listed ahead at once.
void makeEveryKindOfFile(const TempDir& tree, const std::string& folder);

// Drops the page-cache pages of the regular files in `folder` (relative to the tree), where the
// file system lets them go: reading them then waits for the disk.
void dropCachedPages(const TempDir& tree, const std::string& folder);

}  // namespace tunewright::test
