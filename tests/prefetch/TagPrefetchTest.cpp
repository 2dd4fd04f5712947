// Every selected file's tag, read from the bytes TagPrefetch fetched ahead, is the tag the reader
// reads from the file itself: the same header, frames and values, or the same error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "AudioPath.h"
#include "ChildProcess.h"
#include "EveryKindOfFile.h"
#include "PrefetchedSource.h"
#include "Reader.h"
#include "Readings.h"
#include "ReferenceWalk.h"
#include "TagPrefetch.h"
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
std::string differences(const TempDir& tree) {
    std::string all;
    for (id3::FrameData data : {id3::FrameData::All, id3::FrameData::ValuesOnly}) {
        const std::unique_ptr<TagPrefetch> prefetch = TagPrefetch::create();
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

TEST_F(TagPrefetchTest, FetchedBytesGiveTheFilesOwnTagsWhenAllGoThroughTheRing) {
    EXPECT_EQ(runInChild([&] {
                  refuseCalls({{"openat2", ENOSYS}, {"preadv2", ENOSYS}});
                  return differences(tree);
              }),
              "");
}

TEST_F(TagPrefetchTest, FetchedBytesGiveTheFilesOwnTagsWhenThePagesAreNotCached) {
    // The files' pages dropped (where the file system can): their reads go through the ring.
    dropCachedPages(tree, "music");
    EXPECT_EQ(differences(tree), "");
}

}  // namespace
}  // namespace tunewright
