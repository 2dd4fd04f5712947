// The check the audio-length fuzzer runs on every input, and the replay test on every seed and
// finding. An input is the audio's size as 8 bytes big-endian, then the head of the audio.
#pragma once

#include <string>
#include <string_view>

namespace tunewright::test {

// Tells the length of the head in `input` (held in a buffer of exactly its size, so that a read
// past its end is seen by AddressSanitizer) and checks that it is a length at all: finite,
// positive and within what the audio's size or a frame count can give, and that its whole
// seconds agree; where the head holds no frame count, tells the length from the head's bytes
// sampled as though read through the audio and checks it the same way. Returns "" when all
// holds, otherwise what went wrong.
std::string checkAudioLength(std::string_view input);

}  // namespace tunewright::test
