// The check the FLAC fuzzer runs on every input, and the replay test on every seed and finding.
#pragma once

#include <string>
#include <string_view>

namespace tunewright::test {

// Reads `input` as a FLAC file's metadata twice, from an in-memory stream and from a file of its
// bytes whose first half is handed over as fetched ahead, and checks that both readings agree:
// the same fields and length, or the same error at the same offset. A failure other than
// FormatError or the reader's own errors is a problem too. Returns "" when all holds, otherwise
// what went wrong.
std::string checkFlac(std::string_view input);

}  // namespace tunewright::test
