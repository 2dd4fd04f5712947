// Sizes a file declares must not turn into allocations the file's bytes do not back.
#include <gtest/gtest.h>

// The replacement operators below pair malloc with free; GCC cannot see that they replace the
// global ones and would warn at every delete in this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <cstdlib>
#include <new>

#include "Readings.h"
#include "TagBytes.h"
#include "TempDir.h"

using namespace tunewright::test;

namespace {

// The largest single request to operator new while a probe is active.
struct AllocationProbe {
    static inline bool active = false;
    static inline std::size_t largest = 0;
    AllocationProbe() {
        largest = 0;
        active = true;
    }
    ~AllocationProbe() { active = false; }
};

}  // namespace

void* operator new(std::size_t size) {
    if (AllocationProbe::active && size > AllocationProbe::largest) AllocationProbe::largest = size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// No more than about twice the first chunk the sources read at once (256 KiB for files).
constexpr std::size_t kAllowed = 600 * 1024;

struct ClaimCase {
    const char* name;
    std::string data;  // about 1 KB
};

class DeclaredSizes : public testing::TestWithParam<ClaimCase> {};

TEST_P(DeclaredSizes, AreNotAllocatedFromAFile) {
    const TempFile file(GetParam().data);
    {
        AllocationProbe probe;
        EXPECT_THROW(id3::Reader{file.path()}, id3::Id3Error);
        EXPECT_LT(AllocationProbe::largest, kAllowed);
    }
}

TEST_P(DeclaredSizes, AreNotAllocatedFromAStream) {
    AllocationProbe probe;
    EXPECT_THROW(readStream(GetParam().data), id3::Id3Error);
    EXPECT_LT(AllocationProbe::largest, kAllowed);
}

const std::string kFiller(1000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Allocation, DeclaredSizes,
    testing::Values(ClaimCase{"Tag200MB",
                              header(3, 0, 0, 200u << 20) + frame3("TIT2", text(0, kFiller))},
                    ClaimCase{"Frame90MB", header(3, 0, 0, 200u << 20) + "TIT2" +
                                               bigEndian(90u << 20, 4) + bytes({0, 0}) + kFiller},
                    ClaimCase{"Rev2Frame16MB", header(2, 0, 0, 200u << 20) + "TT2" +
                                                   bigEndian(0xFFFFFF, 3) + kFiller},
                    ClaimCase{"Rev4Frame", header(4, 0, 0, 0x0FFFFFFF) + "APIC" +
                                               syncsafe(0x0FFFFFF0) + bytes({0, 0}) + kFiller},
                    ClaimCase{"ExtHeader200MB",
                              header(3, 0, 0x40, 200u << 20) + bigEndian(200u << 20, 4) + kFiller},
                    ClaimCase{"UnsynchronisedFrame", header(3, 0, 0x80, 200u << 20) + "TIT2" +
                                                         bigEndian(90u << 20, 4) + bytes({0, 0}) +
                                                         std::string(1000, '\xFF')}),
    [](const auto& info) { return info.param.name; });

}  // namespace
