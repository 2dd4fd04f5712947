/*
 * Takes a file from its bytes to a yes or no: the format picks a tag reader, the values of the
 * tested fields are looked up, and the tag filter judges them. A tag that cannot be read is
 * counted and then tested as if the file had none. Refused files are looked at again to count
 * undecided matches and, without the modern reading, files it would have kept. The readers live in
 * members because the filter is handed pointers into them.
 */
#include "FilterStep.h"

#include <algorithm>
#include <new>

#include "Errors.h"
#include "FileSource.h"
#include "Id3Chunk.h"
#include "Labels.h"
#include "ModernYear.h"
#include "TagFormats.h"

namespace tunewright {

// The reader keeps, reading values only, what the labels of id3::kFilterLabels can return: the
// filter must ask for exactly those.
static_assert(std::equal(kTagFields.begin(), kTagFields.end(), id3::kFilterLabels.begin(),
                         id3::kFilterLabels.end(),
                         [](const TagFieldInfo& field, std::string_view label) {
                             return field.readerLabel == label;
                         }),
              "the filter's fields ask the reader for its filter labels, in order");

FilterStep::FilterStep(const SearchSettings& settings, FieldRule rule, bool modern)
    : filter_(settings, rule, modern ? LetterCase::Unicode : LetterCase::Ascii,
              modern ? id3::BareNumbers::AsReferences : id3::BareNumbers::AsText),
      modern_(modern) {
    // Only tested fields are asked for. A label left out here would make its value look absent
    // later.
    for (const TagFieldInfo& field : kTagFields)
        if (filter_.isTested(field.field)) testedLabels_ = testedLabels_.with(index(field.field));
    // A modern year comes from the dates too; without --modern they tell what it would find.
    if (filter_.isTested(TagField::Year))
        testedLabels_ = testedLabels_.with(id3::kRecordingDateIndex);
}

bool FilterStep::accepts(const std::string& path, id3::ByteSource* fetched) {
    const bool accepted = acceptsTag(readTag(path, fetched));
    // Dropped only after the test, as the values tested are pointers into these tags.
    id3Tag_.reset();
    flacTag_.reset();
    oggTag_.reset();
    mp4Tag_.reset();
    return accepted;
}

// Without a tag all the values stay null, yet the filter is still asked, since it runs a genre
// test even for a missing value.
bool FilterStep::acceptsTag(const id3::TagLookup* tag) {
    Id3ValueViews values{};
    if (tag) {
        for (const TagFieldInfo& field : kTagFields)
            if (filter_.isTested(field.field)) values[index(field.field)] = valueOf(*tag, field);
    }
    if (filter_.passes(values)) return true;
    // Must come before countModernKeeps, which calls the filter again, and each such call clears
    // its undecided mark. A file that passed in spite of an undecided match is not counted.
    if (!filter_.undecidedPattern().empty()) {
        ++filesUndecided_;
        if (undecidedPattern_.empty()) undecidedPattern_ = filter_.undecidedPattern();
    }
    if (tag && !modern_) countModernKeeps(*tag, values);
    return false;
}

// The modern year is built in `year_`, so the pointer returned is good only until the next year is
// built.
const id3::TagValue* FilterStep::valueOf(const id3::TagLookup& tag, const TagFieldInfo& field) {
    if (field.field != TagField::Year || !modern_) return tag.findValue(field.readerLabel);
    const id3::TagValue* source = yearSource(tag);
    if (!source) return nullptr;
    firstFourDigits(*source, year_);
    return &year_;
}

// Each kind is tried alone, with the other value left as it was. A tag with just the date
// "2003-05-01" fails a year test for "2003" at first, passes once `year_` holds "2003", and is
// counted. A file that needs both changes to pass is counted under neither.
void FilterStep::countModernKeeps(const id3::TagLookup& tag, const Id3ValueViews& values) {
    const std::size_t year = index(TagField::Year);
    if (filter_.isTested(TagField::Year) && !values[year]) {
        if (const id3::TagValue* date = recordingDate(tag)) {
            firstFourDigits(*date, year_);
            Id3ValueViews withYear = values;
            withYear[year] = &year_;
            if (filter_.passes(withYear)) ++yearsOnlyInDates_;
        }
    }
    // Null also when genre is not tested, because acceptsTag fills in tested fields only.
    const id3::TagValue* genre = values[index(TagField::Genre)];
    if (genre && id3::GenreNames::holdsBareNumber(*genre) &&
        filter_.passes(values, id3::BareNumbers::AsReferences))
        ++bareGenreNumbers_;
}

const id3::TagLookup* FilterStep::readFormat(const std::string& path, id3::ByteSource* fetched) {
    const TagFormat format = tagFormatOf(path, modern_);
    if (format != TagFormat::Id3) {
        std::optional<id3::FileSource> file;
        id3::ByteSource& source = fetched ? *fetched : file.emplace(path.c_str());
        if (format == TagFormat::Flac) return &flacTag_.emplace(source);
        if (format == TagFormat::Mp4) return &mp4Tag_.emplace(source);
        if (format == TagFormat::Chunked) {
            // Returns without an exception, so readTag counts no failure for a file that simply
            // has no ID3 chunk.
            if (!iff::findId3Chunk(source)) return nullptr;  // no tag
            return &id3Tag_.emplace(source, id3::FrameData::ValuesOnly, testedLabels_);
        }
        return &oggTag_.emplace(source, false);
    }
    if (fetched) return &id3Tag_.emplace(*fetched, id3::FrameData::ValuesOnly, testedLabels_);
    return &id3Tag_.emplace(path.c_str(), id3::FrameData::ValuesOnly, testedLabels_);
}

// The handlers go from special to general, so a failed file lands in just one of the two counters.
// Putting the catch-all first would not compile, and dropping the bad_alloc handler would count
// lost memory as a bad tag.
const id3::TagLookup* FilterStep::readTag(const std::string& path, id3::ByteSource* fetched) {
    try {
        return readFormat(path, fetched);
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
    return nullptr;
}

}  // namespace tunewright
