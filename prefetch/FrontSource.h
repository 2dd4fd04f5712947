// Hands the oldest file of the reads in flight to whoever reads its tag, as a byte source over
// its fetched bytes and the open file, then closes the file and lets go of it.
#pragma once

#include <string>

#include "PrefetchedSource.h"
#include "TagPrefetch.h"

namespace tunewright {

// Waits for the oldest file's fetch, calls `visit(path, source)` (source null where the file was
// not opened ahead and is to be read by its path), then closes the file and pops it. The source
// is valid only during the call.
template <class Visit>
void passFront(TagPrefetch& prefetch, Visit&& visit) {
    FetchedFile& file = prefetch.front();
    if (file.opened()) {
        id3::PrefetchedSource source(file.path().c_str(), file.releaseDescriptor(), file.bytes(),
                                     file.last128(), file.fileBytes());
        source.holdAlso(file.middleAt(), file.middle());
        visit(file.path(), &source);
        prefetch.close(source.releaseFile());
    } else {
        visit(file.path(), nullptr);
    }
    prefetch.pop();
}

}  // namespace tunewright
