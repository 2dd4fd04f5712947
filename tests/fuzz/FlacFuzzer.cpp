// libFuzzer target for the readers of other formats than ID3 (FLAC, Ogg, MP4, WAV and AIFF):
// every input is read in turn and from a file fetched ahead in part, and both readings must agree
// (FlacCheck.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FlacCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        tunewright::test::checkFlac({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
