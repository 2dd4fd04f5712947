// The year a --modern year test sees: the first four digits of the year "TYER" ("TYE", ID3v1's
// year), or, when the tag has none, of ID3v2.4's recording date "TDRC" or original release date
// "TDOR" ("2003-05-01" is the year "2003").
#pragma once

#include "TagLookup.h"
#include "TagValue.h"

namespace tunewright {

// The tag's first date of kRecordingDateIds with a value; nullptr when there is none. The reader
// keeps them only when it was asked for id3::kRecordingDateIndex.
const id3::TagValue* recordingDate(const id3::TagLookup& tag);

// The value the year is taken from: the "year" label's, else recordingDate's; nullptr when
// there is none.
const id3::TagValue* yearSource(const id3::TagLookup& tag);

// `value` with each string cut to its first four characters where these are ASCII digits; a
// string that does not begin with four digits is kept whole. Into `year`.
void firstFourDigits(const id3::TagValue& value, id3::TagValue& year);

}  // namespace tunewright
