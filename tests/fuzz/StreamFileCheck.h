// The check the fuzzer runs on every input, and the fuzz_replay test on every seed and finding:
// the input read as an in-memory stream and as a file must give the same reading.
#pragma once

#include <string>
#include <string_view>

namespace tunewright::test {

// Reads `input` both ways and compares everything found (or the errors reading ended with,
// offsets included); also checks that each reading answers a lookup by a frame's id from the
// last frame with it. Returns "" when all holds, otherwise what went wrong.
std::string checkStreamAgainstFile(std::string_view input);

}  // namespace tunewright::test
