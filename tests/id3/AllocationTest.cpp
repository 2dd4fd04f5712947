// Sizes a file declares must not turn into allocations the file's bytes do not back.
#include <gtest/gtest.h>

#include "CostProbes.h"
#include "Readings.h"
#include "TagBytes.h"
#include "TempDir.h"

using namespace tunewright::test;

namespace {

// No more than about twice the first chunk the sources read at once (256 KiB for files).
constexpr std::size_t kAllowed = 600 * 1024;

// A tag whose declared sizes go far beyond the bytes that follow them.
struct ClaimCase {
    const char* name;
    std::string data;  // about 1 KB
};

class DeclaredSizes : public testing::TestWithParam<ClaimCase> {};

// The file is written before the probe starts, so that only the reader's own allocations are
// measured. The inner block ends the measuring before the file goes away.
TEST_P(DeclaredSizes, AreNotAllocatedFromAFile) {
    const TempFile file(GetParam().data);
    {
        const AllocationProbe probe;
        EXPECT_THROW(id3::Reader{file.path()}, id3::Id3Error);
        // Looks at the largest allocation measured, so a buffer sized from a declared 90 MB fails
        // even if it is freed at once.
        EXPECT_LT(probe.largest(), kAllowed);
    }
}

TEST_P(DeclaredSizes, AreNotAllocatedFromAStream) {
    const AllocationProbe probe;
    EXPECT_THROW(readStream(GetParam().data), id3::Id3Error);
    EXPECT_LT(probe.largest(), kAllowed);
}

const std::string kFiller(1000, 'x');

// The frame sizes stay below the size their tag declares: 90 << 20 is 94371840 bytes in a tag of
// 209715200. A check against the tag alone would let them through, and only the end of the data
// refutes them. 0xFFFFFF is the most that three size bytes hold, and 0x0FFFFFFF the most that four
// syncsafe ones do.
INSTANTIATE_TEST_SUITE_P(
    Allocation, DeclaredSizes,
    testing::Values(ClaimCase{"Tag200MB",
                              header(3, 0, 0, 200u << 20) + frame3("TIT2", text(0, kFiller))},
                    ClaimCase{"Frame90MB", header(3, 0, 0, 200u << 20) + "APIC" +
                                               bigEndian(90u << 20, 4) + bytes({0, 0}) + kFiller},
                    ClaimCase{"Rev2Frame16MB", header(2, 0, 0, 200u << 20) + "TT2" +
                                                   bigEndian(0xFFFFFF, 3) + kFiller},
                    ClaimCase{"Rev4Frame", header(4, 0, 0, 0x0FFFFFFF) + "APIC" +
                                               syncsafe(0x0FFFFFF0) + bytes({0, 0}) + kFiller},
                    ClaimCase{"ExtHeader200MB",
                              header(3, 0, 0x40, 200u << 20) + bigEndian(200u << 20, 4) + kFiller},
                    ClaimCase{"UnsynchronisedFrame", header(3, 0, 0x80, 200u << 20) + "APIC" +
                                                         bigEndian(90u << 20, 4) + bytes({0, 0}) +
                                                         std::string(1000, '\xFF')}),
    [](const auto& info) { return info.param.name; });

}  // namespace
