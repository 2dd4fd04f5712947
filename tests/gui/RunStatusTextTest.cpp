// The status line's words for a run going on and for one that completed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "RunStatusText.h"

namespace {

TEST(RunStatusText, CountsSetThousandsApart) {
    // The numbers sit on both sides of each step where a comma is added: 999 has none, 1,000 and
    // 999,999 have one, 1,000,000 has two. UINT64_MAX takes 20 digits and six commas, so a count
    // narrowed or made signed on the way would show here.
    const struct {
        std::uint64_t n;
        const char* shown;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {999, "999"},
                 {1000, "1,000"},
                 {3150, "3,150"},
                 {65536, "65,536"},
                 {999999, "999,999"},
                 {1000000, "1,000,000"},
                 {UINT64_MAX, "18,446,744,073,709,551,615"}};
    for (const auto& c : cases) EXPECT_EQ(groupedCount(c.n), c.shown) << c.n;
}

TEST(RunStatusText, ProgressNamesTheCountsAndTheFolderBeingRead) {
    // The second and third numbers are the files seen and kept; the fourth (5, 20000) must not
    // turn up in the text. An empty folder drops the "; reading" part, and the lone byte 0xE9,
    // which is not UTF-8, comes out as the four characters \xe9.
    const struct {
        RunSnapshot snapshot;
        const char* shown;
    } cases[] = {
        {{0, 1, 1, 5, "/music"}, "Seen 1 file, kept 1; reading /music"},
        {{0, 12045, 3150, 20000, "/music/Abba"},
         "Seen 12,045 files, kept 3,150; reading /music/Abba"},
        {{0, 40, 0, 40, ""}, "Seen 40 files, kept 0"},
        {{0, 2, 0, 2, "/music/caf\xe9"}, "Seen 2 files, kept 0; reading /music/caf\\xe9"},
    };
    for (const auto& c : cases) EXPECT_EQ(progressText(c.snapshot), c.shown);
}

TEST(RunStatusText, FinishedTellsTheFilesWrittenThenTheNotes) {
    // One summary is carried through all the steps, so each expected text builds on the counts set
    // before it. Notes whose count is zero are left out, while zero files written is still stated.
    tunewright::RunSummary summary;
    EXPECT_EQ(finishedText(summary, std::string("/x.m3u")), "Wrote 0 files to /x.m3u");
    summary.linesWritten = 1;
    EXPECT_EQ(finishedText(summary, std::string("/x.m3u")), "Wrote 1 file to /x.m3u");
    summary.linesWritten = 3150;
    summary.filesUnopenable = 2;
    summary.pathsNotUtf8 = 1;
    EXPECT_EQ(finishedText(summary, std::string("/x.m3u")),
              "Wrote 3,150 files to /x.m3u; could not open 2 files; 1 path is not valid UTF-8");
    EXPECT_EQ(finishedText(summary, tunewright::PlaylistTarget::standardOutput()),
              "Wrote 3,150 files to standard output; could not open 2 files; 1 path is not valid "
              "UTF-8");
}

}  // namespace
