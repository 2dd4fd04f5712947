// libFuzzer target for the audio's length: every input is the audio's size (8 bytes big-endian)
// and the head of the audio. Crashes, sanitizer reports and slow inputs are libFuzzer's
// findings; a length that is no length (AudioLengthCheck.h) is one too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AudioLengthCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        tunewright::test::checkAudioLength({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
