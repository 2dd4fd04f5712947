#include "FilterStep.h"

#include <algorithm>
#include <new>

#include "Errors.h"
#include "Labels.h"

namespace tunewright {

// The reader keeps, reading values only, what the labels of id3::kFilterLabels can return: the
// filter must ask for exactly those.
static_assert(std::equal(kTagFields.begin(), kTagFields.end(), id3::kFilterLabels.begin(),
                         id3::kFilterLabels.end(),
                         [](const TagFieldInfo& field, std::string_view label) {
                             return field.readerLabel == label;
                         }),
              "the filter's fields ask the reader for its filter labels, in order");

FilterStep::FilterStep(const SearchSettings& settings, FieldRule rule) : filter_(settings, rule) {
    for (const TagFieldInfo& field : kTagFields)
        if (filter_.isTested(field.field)) testedLabels_ = testedLabels_.with(index(field.field));
}

bool FilterStep::accepts(const std::string& path, id3::ByteSource* fetched) {
    const std::optional<id3::Reader> reader = readTag(path, fetched);
    return acceptsTag(reader ? &*reader : nullptr);
}

bool FilterStep::acceptsTag(const id3::Reader* tag) {
    Id3ValueViews values{};
    if (tag) {
        for (const TagFieldInfo& field : kTagFields)
            if (filter_.isTested(field.field))
                values[index(field.field)] = tag->findValue(field.readerLabel);
    }
    if (filter_.passes(values)) return true;
    if (!filter_.undecidedPattern().empty()) {
        ++filesUndecided_;
        if (undecidedPattern_.empty()) undecidedPattern_ = filter_.undecidedPattern();
    }
    return false;
}

std::optional<id3::Reader> FilterStep::readTag(const std::string& path, id3::ByteSource* fetched) {
    try {
        if (fetched)
            return std::optional<id3::Reader>(std::in_place, *fetched, id3::FrameData::ValuesOnly,
                                              testedLabels_);
        return std::optional<id3::Reader>(std::in_place, path.c_str(), id3::FrameData::ValuesOnly,
                                          testedLabels_);
    } catch (const id3::FileAccessError&) {
        ++filesUnopenable_;
    } catch (const std::bad_alloc&) {
        // Not this file's fault: the file would be left out of a playlist that says nothing of
        // it. The run ends instead.
        throw;
    } catch (...) {
        // Malformed tags, the reader's limits, inflating and decoding, and anything else that
        // goes wrong in one file.
        ++tagsUnreadable_;
    }
    return std::nullopt;
}

}  // namespace tunewright
