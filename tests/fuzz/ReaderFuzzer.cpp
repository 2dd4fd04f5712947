// libFuzzer target for the tag reader: every input is read twice, once as an in-memory stream
// and once as a file, and both readings must agree. Crashes, sanitizer reports, leaks, slow
// inputs and memory use past the run's limit are libFuzzer's findings; a disagreement between
// the two readings is one too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "StreamFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        tunewright::test::checkStreamAgainstFile({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
