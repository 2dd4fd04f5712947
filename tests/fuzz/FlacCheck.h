// The check the fuzzer of the readers of other formats than ID3 (FLAC, Ogg, MP4, WAV and AIFF)
// runs on every input, and the replay test on every seed and finding.
#pragma once

#include <string>
#include <string_view>

namespace tunewright::test {

// Reads `input` with each of those readers three times, from a file of its bytes read in turn,
// from the same file whose first half is handed over as fetched ahead, and from the same file
// with the bytes the reads in flight fetch (the first page, up to where the formats' extents say
// the tag ends) handed over, and checks that the readings agree: the same fields and length, or the
// same error at the same offset. A failure other than FormatError or the reader's own errors is a
// problem too. Returns "" when all holds, otherwise what went wrong.
std::string checkFlac(std::string_view input);

}  // namespace tunewright::test
