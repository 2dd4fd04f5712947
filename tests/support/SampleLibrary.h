// A small music library with every kind of tag a filtered run meets, shared by the run's tests
// and the window's. Under `folder` of the scratch directory:
//   queen.mp3          ID3v2.3: artist "Queen", year "1975", genre "(17)" (Rock)
//   wings.mp3          ID3v2.3: artist "Wings" (UTF-8), year "1980"
//   v1/queen-v1.mp3    ID3v1 only: title "Song", artist "QUEEN", year "1977", genre 13 (Pop)
//   both.mp3           ID3v2.3: artist list "Abba", "Queen"
//   untagged.mp3       audio without a tag
//   queen-notes.txt    a tag, but not an audio file's name
//   bad/not-utf8.mp3   a UTF-8 artist that is not UTF-8
//   bad/short.mp3      a tag longer than its file
//   bad/dangling.mp3   a symbolic link to nothing
#pragma once

#include <string_view>

#include "TempDir.h"

namespace tunewright::test {

void writeSampleLibrary(const TempDir& scratch, std::string_view folder);

}  // namespace tunewright::test
