/*
 * Decides for one file at a time whether its tag passes the filter. On each call, accepts refills
 * values_ through readValues, hands them to CompID3 and, after a refusal, checks whether a pattern
 * was left undecided. The counters and the first undecided pattern build up over the object's
 * life.
 */
#include "FilterStep.h"

#include <array>

#include "id3/Errors.h"
#include "id3/Reader.h"

namespace tunewright {
namespace {

// The reader's labels for album, performer, title, year and genre, in field order.
constexpr std::array<const char*, kTagFieldCount> kLabels = {"album", "performer", "title", "year",
                                                             "genre"};

}  // namespace

FilterStep::FilterStep(const SearchSettings& settings) : filter_(settings) {}

bool FilterStep::accepts(const std::string& path, id3::ByteSource* fetched) {
    readValues(path, fetched);
    if (filter_.CompID3(values_)) return true;
    if (!filter_.undecidedPattern().empty()) {
        ++filesUndecided_;
        if (undecidedPattern_.empty()) undecidedPattern_ = filter_.undecidedPattern();
    }
    return false;
}

void FilterStep::readValues(const std::string& path, id3::ByteSource* fetched) {
    // The array is reused from file to file and untested fields are not read, so old values must
    // go first.
    for (auto& value : values_) value.reset();
    try {
        const id3::Reader reader = fetched ? id3::Reader(*fetched, id3::FrameData::ValuesOnly)
                                           : id3::Reader(path.c_str(), id3::FrameData::ValuesOnly);
        for (std::size_t i = 0; i < kTagFieldCount; ++i)
            if (filter_.isTested(static_cast<TagField>(i)))
                values_[i] = reader.getValue(kLabels[i]);
    } catch (const id3::Error&) {
        // The error can come after some values were stored; clearing them all again avoids testing
        // half a tag.
        for (auto& value : values_) value.reset();
        ++tagsUnreadable_;
    }
}

}  // namespace tunewright
