/*
 * Decides one file per call. The tag is read first, then tested where the run has a filter, and
 * only an accepted file goes on to have its audio read and its facts gathered. Failures are told
 * by comparing the reader's running counters from before and after.
 */
#include "TrackDecider.h"

#include <memory>

#include "FilterDecider.h"
#include "LineBreaks.h"
#include "TagFields.h"

namespace tunewright {

TrackDecider::TrackDecider(const ShapedPlaylist& shaped, id3::FilterLabels labels, bool fileSize,
                           const SearchSettings& search, FieldRule rule, bool modern)
    : shaped_(shaped), reader_(labels, shaped.needsLength(), fileSize, modern) {
    if (anyComparisonSet(search)) filter_.emplace(search, rule, modern);
}

// The reader counts a file at most once, in readTag or else in readAudio.
Decision TrackDecider::decide(const std::string& path, id3::ByteSource& bytes) {
    // These counters run on over the reader's files, so only a change during this call says
    // something about this file.
    const std::uint64_t unopenable = reader_.filesUnreadable();
    const std::uint64_t unreadable = reader_.tagsUnreadable();
    reader_.readTag(path, &bytes);
    Decision decision;
    std::uint32_t bits = decided::kAccepted;
    if (filter_) {
        const StepCounts before(*filter_);
        const bool accepted = filter_->acceptsTag(reader_.tag());
        bits = before.addedBits(*filter_);
        // Leaves before the audio is read, and with no failure bits added.
        if (bits == kInTurn) {
            decision.bits = kInTurn;
            return decision;
        }
        if (accepted) bits |= decided::kAccepted;
    }
    if ((bits & decided::kAccepted) && !holdsLineBreak(path)) {
        reader_.readAudio();
        auto detail = std::make_unique<TrackDetail>();
        detail->facts = shaped_.factsOf(path, reader_);
        decision.detail = std::move(detail);
    }
    // Compared only now because readAudio, too, can count a file as unreadable.
    if (reader_.filesUnreadable() != unopenable) bits |= decided::kUnopenable;
    if (reader_.tagsUnreadable() != unreadable) bits |= decided::kUnreadable;
    decision.bits = bits;
    return decision;
}

}  // namespace tunewright
