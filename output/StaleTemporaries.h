// The named temporary files that runs leave in a folder when they are killed. Each run holds an
// exclusive lock (flock) on its own for as long as it lives, so one that no run holds is a
// leftover.
#pragma once

#include <string_view>

namespace tunewright {

// A named temporary file is called this, followed by kTemporaryRandomLetters letters and digits.
inline constexpr std::string_view kTemporaryPrefix = ".tunewright-";
inline constexpr int kTemporaryRandomLetters = 12;

bool isTemporaryName(std::string_view name);

// Removes from the folder open as `folder` the regular files with a temporary file's name that no
// run holds. Quietly does nothing where the folder cannot be listed, a file cannot be opened or
// removed, or a run holds it.
void removeStaleTemporaries(int folder);

}  // namespace tunewright
