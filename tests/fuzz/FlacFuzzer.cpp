// libFuzzer target for FLAC's metadata and the Vorbis comment: every input is read from memory
// and from a file fetched ahead in part, and both readings must agree (FlacCheck.h).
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
