// A run with --modern over a library of today's files, and the notes a run without it adds for
// the files it passed over that --modern would keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlaylistRun.h"
#include "SettingsBuilder.h"
#include "TagBytes.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;
using namespace std::string_literals;
using enum TagField;

// Ignores the progress, as these tests look at the summary and the playlist.
class NoProgress : public RunProgress {
  public:
    void fileVisited(int) override {}
};

// Binary mode leaves the bytes as they are. A file that cannot be opened gives an empty string.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ModernRun : public ::testing::Test {
  protected:
    // Each file stands for one difference: a year inside a full date, a genre as a bare number, an
    // ending in capitals, ".mp3" in the middle of a name, another format, and a plain old file
    // that is kept with and without --modern. The leading letters fix the sorted order that the
    // expected lists use.
    ModernRun() {
        tree.file("music/a-dated.mp3", tag(4, 0, frame4("TDRC", text(3, "1977-10-28"))));
        tree.file("music/b-bare.mp3", tag(4, 0, frame4("TCON", text(3, "17"))));
        tree.file("music/c-upper.MP3", tag(3, 0, frame3("TYER", text(0, "1977"))));
        tree.file("music/d-part.mp3.part", tag(3, 0, frame3("TYER", text(0, "1977"))));
        tree.file("music/e.flac", "fLaC");
        tree.file("music/f-old.mp3", tag(3, 0, frame3("TYER", text(0, "1970"))));
    }

    // The run's summary and its playlist (the paths below music/, one a line).
    RunSummary run(const SearchSettings& search, bool modern, TagReads reads,
                   std::string& playlist) {
        NoProgress progress;
        PlaylistRequest request{{music}, out, search, reads};
        request.modern = modern;
        const RunSummary summary = runPlaylist(request, progress);
        playlist = contentOf(out);
        return summary;
    }

    TempDir tree;
    // Both paths are built from `tree`, so they are declared after it. The playlist lies outside
    // music/ and is not part of the walk.
    const std::string music = tree.path("music");
    const std::string out = tree.path("out.m3u");
};

TEST_F(ModernRun, SelectsAndReadsAsTodaysLibraryNeeds) {
    // Without --modern, ".mp3" in that case anywhere in the name selects, so d-part.mp3.part is
    // kept while c-upper.MP3 and e.flac are passed over: `names` is 2, whatever the tests. The
    // year and genre notes appear in the cases that test that field: a-dated.mp3 for the 1970s,
    // b-bare.mp3 for rock, as 17 is Rock in the ID3v1 list. With --modern those files are decided
    // properly and no notes are left.
    const struct {
        const char* what;
        SearchSettings search;
        bool modern;
        std::vector<std::string> files;  // in the folder's listing order
        // The expected modernNames, yearsOnlyInDates and bareGenreNumbers of the summary.
        std::uint64_t names, years, genres;
    } cases[] = {
        {"no tests",
         {},
         false,
         {"a-dated.mp3", "b-bare.mp3", "d-part.mp3.part", "f-old.mp3"},
         2,
         0,
         0},
        {"no tests, --modern",
         {},
         true,
         {"a-dated.mp3", "b-bare.mp3", "c-upper.MP3", "e.flac", "f-old.mp3"},
         0,
         0,
         0},
        {"1970s",
         settings({{Year, "Equals", "197"}}),
         false,
         {"d-part.mp3.part", "f-old.mp3"},
         2,
         1,
         0},
        {"1970s, --modern",
         settings({{Year, "Equals", "197"}}),
         true,
         {"a-dated.mp3", "c-upper.MP3", "f-old.mp3"},
         0,
         0,
         0},
        {"rock", settings({{Genre, "Equals", "rock"}}), false, {}, 2, 0, 1},
        {"rock, --modern", settings({{Genre, "Equals", "rock"}}), true, {"b-bare.mp3"}, 0, 0, 0},
    };
    // Both ways of reading tags must give the same files and notes. The runs write to the same
    // playlist, so each one also replaces what the last one left.
    for (const auto& c : cases)
        for (const TagReads reads : {TagReads::OneAtATime, TagReads::Ahead}) {
            std::string playlist;
            const RunSummary summary = run(c.search, c.modern, reads, playlist);
            std::vector<std::string> lines;
            for (const std::string& file : c.files) lines.push_back(music + "/" + file);
            std::vector<std::string> written;
            // Splits at the line feeds; text after the last one would not be collected.
            for (std::size_t start = 0, end;
                 (end = playlist.find('\n', start)) != std::string::npos; start = end + 1)
                written.push_back(playlist.substr(start, end - start));
            std::sort(written.begin(), written.end());  // the listing's order is the file system's
            EXPECT_EQ(written, lines) << c.what;
            EXPECT_EQ(summary.modernNames, c.names) << c.what;
            EXPECT_EQ(summary.yearsOnlyInDates, c.years) << c.what;
            EXPECT_EQ(summary.bareGenreNumbers, c.genres) << c.what;
        }
}

// The counts differ so that each note can be told apart, and they cover both wordings: "2 files
// have" and "their", but "1 file has" and "its". The notes keep their fixed order whatever the
// counts are.
TEST(ModernHints, FollowTheOtherNotesInTheirOrder) {
    RunSummary summary;
    summary.filesUnopenable = 1;
    summary.modernNames = 2;
    summary.yearsOnlyInDates = 53;
    summary.bareGenreNumbers = 1;
    EXPECT_EQ(completionMessage(summary, PlaylistTarget("/m/all.m3u")),
              "Wrote file to /m/all.m3u; could not open 1 file"
              "; 2 files have an audio name in another case or format: see --modern"
              "; 53 files have a year only in their recording date: see --modern"
              "; 1 file has a genre given as a bare number: see --modern");
    // A count of zero gives no entry. The file that could not be opened is still in the summary,
    // but this list holds the --modern notes alone.
    summary.modernNames = 1;
    summary.yearsOnlyInDates = 1;
    summary.bareGenreNumbers = 0;
    EXPECT_EQ(modernHints(summary),
              (std::vector<std::string>{
                  "1 file has an audio name in another case or format: see --modern",
                  "1 file has a year only in its recording date: see --modern"}));
    // With nothing to note, the message ends after the path, without a semicolon.
    EXPECT_EQ(completionMessage(RunSummary{}, PlaylistTarget("/m/all.m3u")),
              "Wrote file to /m/all.m3u");
}

}  // namespace
}  // namespace tunewright
