// The track reader on a worker of the reads in flight (DecidingWorkers), for a run whose shaped
// playlist reads each file: each worker reads with a track reader of its own, tests the tag with
// a filter step of its own where the run tests tags, and makes an accepted file's entry facts,
// which come back with the decision.
#pragma once

#include <optional>
#include <string>

#include "DecidingWorkers.h"
#include "FilterStep.h"
#include "ShapedPlaylist.h"
#include "TrackReader.h"

namespace tunewright {

// What the entry of a file a worker accepted needs of its reading.
struct TrackDetail : DecisionDetail {
    TrackFacts facts;
};

class TrackDecider : public FileDecider {
  public:
    // The reader makes `labels` and the size where `fileSize` asks for it, and the length where
    // `shaped` needs it; the tag is tested where `search` sets any test.
    TrackDecider(const ShapedPlaylist& shaped, id3::FilterLabels labels, bool fileSize,
                 const SearchSettings& search, FieldRule rule, bool modern);

    // The decision's bits are `decided`'s; an accepted file's comes with a TrackDetail,
    // unless its path holds a line break and the playlist leaves it out. A file whose match gave
    // up at the limits goes back to the run's thread.
    Decision decide(const std::string& path, id3::ByteSource& bytes) override;

  private:
    const ShapedPlaylist& shaped_;
    TrackReader reader_;
    std::optional<FilterStep> filter_;
};

}  // namespace tunewright
