// A shaped run reads what its lines need through the reads in flight or one file at a time,
// with the same playlist.
#include <gtest/gtest.h>

#include <string>

#include "PlaylistRun.h"
#include "TagBytes.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;

class Silent : public RunProgress {
  public:
    void fileVisited(int) override {}
};

TEST(ShapedRun, ReadsTagsAndLengthsAlikeAheadAndOneAtATime) {
    TempDir tree;
    const auto t = [](std::string_view id, const std::string& value) {
        return frame3(id, text(0, value));
    };
    // 417-byte frames at 128 kbit/s: 96 frames are 2.5 s of audio, 144 are 3.75 s, and 10 bytes
    // are none to speak of.
    tree.file("m/x/b.mp3", tag(3, 0,
                               t("TALB", "A") + t("TPE1", "P") + t("TIT2", "Two") + t("TRCK", "2") +
                                   std::string(50, '\0')) +
                               audio(96 * kAudioFrameSize));
    tree.file("m/a.mp3", tag(3, 0, t("TALB", "A") + t("TIT2", "One") + t("TRCK", "1")) +
                             audio(144 * kAudioFrameSize) + v1({"One", "", "A", "", "", 255, 0}));
    tree.file("m/c.mp3", audio(10));
    // A compressed frame that does not inflate: the tag cannot be read, nor where it ends.
    tree.file("m/d.mp3",
              tag(3, 0, frame3("TIT2", "not zlib", 0x0080, bigEndian(10, 4))) + audio(800));
    const std::string expected = "#EXTM3U\n#EXTINF:4,One\n" + tree.path("m/a.mp3") +
                                 "\n#EXTINF:3,P - Two\n" + tree.path("m/x/b.mp3") +
                                 "\n#EXTINF:0,c\n" + tree.path("m/c.mp3") + "\n#EXTINF:-1,d\n" +
                                 tree.path("m/d.mp3") + "\n";
    // From the disk, the size, the audio's first bytes and a stretch of its middle come with the
    // tags' reads; on threads, each worker reads its files and makes their entries.
    struct Reads {
        TagReads tags;
        unsigned threads;
    };
    for (const Reads reads : {Reads{TagReads::Ahead, 1}, Reads{TagReads::OneAtATime, 1},
                              Reads{TagReads::AheadFromDisk, 1}, Reads{TagReads::Ahead, 2},
                              Reads{TagReads::AheadFromDisk, 3}}) {
        PlaylistRequest request{{tree.path("m")}, tree.path("out.m3u"), {}, reads.tags};
        request.tagThreads = reads.threads;
        request.shape.extended = true;
        request.shape.order = PlaylistOrder::Album;
        Silent silent;
        const RunSummary summary = runPlaylist(request, silent);
        EXPECT_EQ(readFile(tree.path("out.m3u")), expected);
        EXPECT_EQ(summary.linesWritten, 4u);
        EXPECT_EQ(summary.tagsUnreadable, 1u);
    }
}

}  // namespace
}  // namespace tunewright
