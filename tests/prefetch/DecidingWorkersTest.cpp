// The workers hand every file back in the order it was listed, whichever worker decided it, with
// the other files between them in their places; a worker's failure reaches the run's thread.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ByteSource.h"
#include "DecidingWorkers.h"
#include "TempDir.h"
#include "UringRing.h"

namespace tunewright {
namespace {

using namespace test;

// The path a worker decided, handed back with the decision.
struct DecidedPath : DecisionDetail {
    explicit DecidedPath(std::string p) : path(std::move(p)) {}
    std::string path;
};

// Decides a file by its first byte, with its path as the detail; throws std::bad_alloc at the
// file named `failAt`.
class FirstByteDecider : public FileDecider {
  public:
    explicit FirstByteDecider(std::string failAt = {}) : failAt_(std::move(failAt)) {}
    Decision decide(const std::string& path, id3::ByteSource& bytes) override {
        if (!failAt_.empty() && path.ends_with(failAt_)) throw std::bad_alloc();
        const int first = bytes.get();
        Decision decision;
        decision.bits = first < 0 ? 999 : static_cast<std::uint32_t>(first);
        decision.detail = std::make_unique<DecidedPath>(path);
        return decision;
    }

  private:
    std::string failAt_;
};

// Notes each file as it comes back: "other", "<name> <decision>", or "<name> in turn".
class Log : public DecidedFileVisitor {
  public:
    bool selects(const std::string& path) const override { return path.ends_with(".mp3"); }
    void otherFileVisited() override { lines.push_back("other"); }
    void selectedFileVisited(const std::string& path, id3::ByteSource* bytes) override {
        EXPECT_EQ(bytes, nullptr);
        lines.push_back(nameOf(path) + " in turn");
    }
    // Each decision comes with the detail its decider made of the same file.
    void decidedFileVisited(const std::string& path, const Decision& decision) override {
        const auto* decided = dynamic_cast<const DecidedPath*>(decision.detail.get());
        EXPECT_EQ(decided ? decided->path : "no detail", path);
        lines.push_back(nameOf(path) + " " + std::to_string(decision.bits));
    }
    void filesListed(std::uint64_t) override {}
    void folderUnreadable(const std::string&, int) override {}
    void newPlaylistListed(const std::string&) override {}

    std::vector<std::string> lines;

  private:
    static std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
};

std::vector<std::unique_ptr<FileDecider>> deciders(unsigned n, const std::string& failAt = {}) {
    std::vector<std::unique_ptr<FileDecider>> all;
    for (unsigned i = 0; i < n; ++i) all.push_back(std::make_unique<FirstByteDecider>(failAt));
    return all;
}

class DecidingWorkersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!UringRing::open(8)) GTEST_SKIP() << "the kernel offers no io_uring";
        // Runs of other files at the start, between selected files and at the end; a selected
        // file that does not exist, which comes back to be read in its turn.
        for (int i = 0; i < 3; ++i) names.push_back("start" + std::to_string(i) + ".txt");
        for (int i = 0; i < 300; ++i) {
            const std::string name = std::to_string(i) + ".mp3";
            names.push_back(name);
            if (i == 77) {
                expected.push_back(name + " in turn");
            } else {
                tree.file(name, std::string(1, static_cast<char>('A' + i % 26)));
                expected.push_back(name + " " + std::to_string('A' + i % 26));
            }
            for (int j = 0; j < i % 4; ++j) {
                names.push_back(std::to_string(i) + "-" + std::to_string(j) + ".jpg");
                expected.push_back("other");
            }
        }
        expected.insert(expected.begin(), 3, "other");
    }

    // Lists every name, in order, to `workers`.
    void list(DecidingWorkers& workers, std::size_t from = 0) {
        for (std::size_t i = from; i < names.size(); ++i)
            workers.fileListed(tree.path(names[i]), {});
    }

    TempDir tree;
    std::vector<std::string> names;
    std::vector<std::string> expected;
};

TEST_F(DecidingWorkersTest, HandsEveryFileBackInTheOrderItWasListed) {
    for (unsigned threads : {1u, 2u, 3u}) {
        Log log;
        auto workers =
            DecidingWorkers::create(deciders(threads), log, TagPrefetch::FirstReads::CachedFirst);
        ASSERT_TRUE(workers);
        list(*workers);
        workers->finish();
        EXPECT_EQ(log.lines, expected) << threads << " threads";
        EXPECT_EQ(workers->filesFetched(), 299u) << threads << " threads";
    }
}

TEST_F(DecidingWorkersTest, AWorkersFailureReachesTheRunsThread) {
    Log log;
    auto workers =
        DecidingWorkers::create(deciders(2, "/150.mp3"), log, TagPrefetch::FirstReads::FromDisk);
    ASSERT_TRUE(workers);
    EXPECT_THROW(
        {
            list(*workers);
            workers->finish();
        },
        std::bad_alloc);
    // Every file before the failed one's batch came back, in order, and none after it.
    ASSERT_LE(log.lines.size(), expected.size());
    EXPECT_EQ(log.lines,
              std::vector<std::string>(expected.begin(), expected.begin() + log.lines.size()));
    for (const std::string& line : log.lines) EXPECT_NE(line.rfind("150.mp3", 0), 0u);
}

TEST_F(DecidingWorkersTest, FilesAfterDescriptorsAreGivenBackAreReadInTheirTurn) {
    Log log;
    auto workers = DecidingWorkers::create(deciders(2), log, TagPrefetch::FirstReads::CachedFirst);
    ASSERT_TRUE(workers);
    const std::size_t half = names.size() / 2;
    for (std::size_t i = 0; i < half; ++i) workers->fileListed(tree.path(names[i]), {});
    EXPECT_TRUE(workers->giveBackDescriptors());
    // Everything listed so far came back as it was decided.
    EXPECT_EQ(log.lines, std::vector<std::string>(expected.begin(), expected.begin() + half));
    list(*workers, half);
    workers->finish();
    ASSERT_EQ(log.lines.size(), expected.size());
    for (std::size_t i = half; i < expected.size(); ++i) {
        if (expected[i] == "other")
            EXPECT_EQ(log.lines[i], "other");
        else
            EXPECT_TRUE(log.lines[i].ends_with(" in turn")) << log.lines[i];
    }
}

}  // namespace
}  // namespace tunewright
