// Every selected file's tag, read from the bytes TagPrefetch fetched ahead, is the tag the reader
// reads from the file itself: the same header, frames and values, or the same error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AudioPath.h"
#include "EveryKindOfFile.h"
#include "FileSource.h"
#include "FlacBytes.h"
#include "FlacTag.h"
#include "Mp4Bytes.h"
#include "Mp4Tag.h"
#include "OggBytes.h"
#include "OggTag.h"
#include "PrefetchedSource.h"
#include "Reader.h"
#include "Readings.h"
#include "ReferenceWalk.h"
#include "TagBytes.h"
#include "TagPrefetch.h"
#include "TagValues.h"
#include "TempDir.h"
#include "UringRing.h"

namespace tunewright {
namespace {

using namespace test;

// Adds every selected file the walk lists to a TagPrefetch, and as each file's turn comes,
// reads its tag from the fetched bytes and from the file, and notes the paths where they differ.
class ComparingVisitor : public FileVisitor {
  public:
    ComparingVisitor(TagPrefetch& prefetch, id3::FrameData data)
        : prefetch_(prefetch), data_(data) {}

    void fileListed(const std::string& path, const SharedDirectory& directory) override {
        if (!isAudioPath(path)) return;
        if (prefetch_.full()) compareOldest();
        prefetch_.add(path, directory);
    }
    // The paths whose readings differ, one a line; empty when all agree.
    std::string finish() {
        while (!prefetch_.empty()) compareOldest();
        return differences_;
    }
    int compared = 0;

  private:
    void compareOldest() {
        FetchedFile& file = prefetch_.front();
        const char* path = file.path().c_str();
        const std::string fromFile = outcomeOf([&] { return id3::Reader(path, data_); });
        std::string fetched = fromFile;
        if (file.opened()) {
            fetched = outcomeOf([&] {
                id3::PrefetchedSource source(path, file.releaseDescriptor(), file.bytes(),
                                             file.last128());
                return id3::Reader(source, data_);
            });
        }
        if (fetched != fromFile) differences_ += file.path() + ": " + fetched.substr(0, 300) + "\n";
        ++compared;
        prefetch_.pop();
    }

    TagPrefetch& prefetch_;
    id3::FrameData data_;
    std::string differences_;
};

// The differences over the whole library, read both ways.
std::string differences(const TempDir& tree,
                        TagPrefetch::FirstReads reads = TagPrefetch::FirstReads::CachedFirst) {
    std::string all;
    for (id3::FrameData data : {id3::FrameData::All, id3::FrameData::ValuesOnly}) {
        const std::unique_ptr<TagPrefetch> prefetch = TagPrefetch::create(reads);
        if (!prefetch) return "no ring";
        ComparingVisitor visitor(*prefetch, data);
        ReferenceWalk().walk(tree.path("music"), visitor);
        all += visitor.finish();
        if (visitor.compared < 300) all += "only " + std::to_string(visitor.compared) + " files\n";
    }
    return all;
}

class TagPrefetchTest : public ::testing::Test {
  protected:
    // The library is made once: every test reads it, none changes it.
    static void SetUpTestSuite() {
        tree_ = std::make_unique<TempDir>();
        makeEveryKindOfFile(*tree_, "music");
    }
    static void TearDownTestSuite() { tree_.reset(); }

    void SetUp() override {
        if (!UringRing::open(8)) GTEST_SKIP() << "the kernel offers no io_uring";
    }

    static std::unique_ptr<TempDir> tree_;
    const TempDir& tree = *tree_;
};
std::unique_ptr<TempDir> TagPrefetchTest::tree_;

TEST_F(TagPrefetchTest, FetchedBytesGiveTheFilesOwnTags) {
    EXPECT_EQ(differences(tree), "");
}

TEST_F(TagPrefetchTest, FetchedBytesGiveTheFilesOwnTagsWhenEveryFileWaitsForTheDisk) {
    EXPECT_EQ(differences(tree, TagPrefetch::FirstReads::FromDisk), "");
}

TEST_F(TagPrefetchTest, FetchedBytesGiveTheFilesOwnTagsWhenThePagesAreNotCached) {
    // The files' pages dropped (where the file system can): their reads go through the ring.
    dropCachedPages(tree, "music");
    EXPECT_EQ(differences(tree), "");
}

TEST(TagPrefetchAudio, AFileThatWaitsForTheDiskGetsItsSizeAndTheMiddleOfItsAudio) {
    if (!UringRing::open(8)) GTEST_SKIP() << "the kernel offers no io_uring";
    // Bytes that tell their own offset, so that a stretch fetched from the wrong place shows.
    const auto counting = [](std::size_t n) {
        std::string bytes(n, '\0');
        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
        return bytes;
    };
    const AudioBytes audio{4096, 4096};
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t audioStart;  // where the tag ends
        bool middle;               // a stretch of the middle is fetched
    };
    const std::string bigTag = tag(3, 0, frame3("TIT2", text(0, std::string(9000, 'x'))));
    const Case cases[] = {
        {"a.mp3", tag(3, 0, frame3("TIT2", text(0, "t"))), 0, false},
        {"b.mp3", counting(300000), 0, true},
        {"c.mp3", bigTag + counting(200000), bigTag.size(), true},
        {"d.mp3", counting(5000), 0, false},
    };
    TempDir tree;
    for (const Case& c : cases) tree.file(std::string("m/") + c.name, c.bytes);
    const std::unique_ptr<TagPrefetch> prefetch =
        TagPrefetch::create(TagPrefetch::FirstReads::FromDisk, audio);
    ASSERT_TRUE(prefetch);
    for (const Case& c : cases) prefetch->add(tree.path(std::string("m/") + c.name), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FetchedFile& file = prefetch->front();
        EXPECT_EQ(file.fileBytes(), c.bytes.size());
        EXPECT_EQ(!file.middle().empty(), c.middle);
        if (c.middle) {
            EXPECT_EQ(file.middle(),
                      std::string_view(c.bytes).substr(file.middleAt(), file.middle().size()));
            // It holds the stretch of the middle wherever the first frame lies in the head.
            const std::uint64_t afterTag = c.bytes.size() - 128 - c.audioStart;
            for (const std::uint64_t first : {std::uint64_t{0}, std::uint64_t{audio.head}}) {
                const std::uint64_t at =
                    c.audioStart + first + (afterTag - first - audio.middle) / 2;
                EXPECT_LE(file.middleAt(), at);
                EXPECT_GE(file.middleAt() + file.middle().size(), at + audio.middle);
            }
        }
        prefetch->pop();
    }
}

// A file of another format whose tag lies past the first page, and its reader: the artist it
// reads from `source`.
struct LongTag {
    std::string name;
    std::string bytes;
    std::function<std::optional<id3::TagValue>(id3::ByteSource&)> artist;
};

template <typename Tag, typename... Options>
std::function<std::optional<id3::TagValue>(id3::ByteSource&)> artistReadBy(Options... options) {
    return [=](id3::ByteSource& source) -> std::optional<id3::TagValue> {
        const Tag tag(source, options...);
        const id3::TagValue* value = tag.findValue("performer");
        return value ? std::optional<id3::TagValue>(*value) : std::nullopt;
    };
}

std::vector<LongTag> longTags() {
    constexpr int kComment = 4;
    constexpr int kPicture = 6;
    const std::string comment = vorbisComment("v", {"ARTIST=Queen"});
    const std::string info = streamInfo(44100, 441000);
    return {
        {"big-comment.flac",
         flacFile(info +
                  block(kComment,
                        vorbisComment("v", {"ARTIST=Queen", "LYRICS=" + std::string(30000, 'l')}),
                        true)) +
             audio(8000),
         artistReadBy<flac::FlacTag>()},
        // A picture short enough that the reader reads over it rather than seeks.
        {"small-picture-first.flac",
         flacFile(info + block(kPicture, std::string(12000, 'p')) +
                  block(kComment, comment, true)) +
             audio(8000),
         artistReadBy<flac::FlacTag>()},
        {"moov-first.m4a",
         box("ftyp", "M4A \x00\x00\x02\x00M4A mp42isom") +
             box("moov",
                 timeHeader("mvhd", 1000, 5000) + udta(item("\xA9"
                                                            "ART",
                                                            "Queen") +
                                                       item("covr", std::string(50000, 'j'), 13))) +
             box("mdat", audio(8000)),
         artistReadBy<mp4::Mp4Tag>()},
        {"long-setup.ogg",
         oggPage(2, 0, 7, {vorbisIdentification(44100)}) +
             oggPage(0, 0, 7,
                     {"\x03vorbis" + comment + "\x01", "\x05vorbis" + std::string(9000, 's')}) +
             oggPage(0, 44100, 7, {std::string(8000, 'a')}),
         artistReadBy<ogg::OggTag>(false)},
    };
}

// Fetches the files ahead, every one as from the disk, and reads each tag from what was fetched:
// the paths whose tag differs from the file's own or needed bytes past those fetched.
std::string tagsNotFetchedAhead(const TempDir& tree, const std::vector<LongTag>& files) {
    const std::unique_ptr<TagPrefetch> prefetch =
        TagPrefetch::create(TagPrefetch::FirstReads::FromDisk);
    if (!prefetch) return "no ring";
    for (const LongTag& file : files) prefetch->add(tree.path(file.name), nullptr);
    std::string report;
    for (const LongTag& file : files) {
        FetchedFile& fetched = prefetch->front();
        const std::size_t held = fetched.bytes().size();
        id3::PrefetchedSource source(fetched.path().c_str(), fetched.releaseDescriptor(),
                                     fetched.bytes(), fetched.last128());
        id3::FileSource whole(fetched.path().c_str());
        const std::optional<id3::TagValue> fromFetched = file.artist(source);
        const std::optional<id3::TagValue> fromFile = file.artist(whole);
        if (fromFetched != fromFile || fromFile != std::optional<id3::TagValue>(T(U"Queen")))
            report += file.name + ": another tag\n";
        if (source.position() > held)
            report += file.name + ": read to " + std::to_string(source.position()) + ", fetched " +
                      std::to_string(held) + "\n";
        prefetch->pop();
    }
    return report;
}

TEST(TagPrefetchOtherFormats, FetchesTheTagsThatLiePastTheFirstPageWithTheFirstPage) {
    if (!UringRing::open(8)) GTEST_SKIP() << "the kernel offers no io_uring";
    TempDir tree;
    const std::vector<LongTag> files = longTags();
    for (const LongTag& file : files) tree.file(file.name, file.bytes);
    EXPECT_EQ(tagsNotFetchedAhead(tree, files), "");
}

}  // namespace
}  // namespace tunewright
