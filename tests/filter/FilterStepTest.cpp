// The filter step on single files: which are accepted, and how the ones whose tag cannot be read
// are counted. No failure of one file's tag escapes the step; running out of memory does, and
// ends the run.
#include <gtest/gtest.h>

// The replacement operators below pair malloc with free; GCC cannot see that they replace the
// global ones and would warn at every delete in this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>

#include "FilterStep.h"
#include "PlaylistRun.h"
#include "SettingsBuilder.h"
#include "TagBytes.h"
#include "TagLimits.h"
#include "TempDir.h"

namespace {

// While armed, every request to operator new of at least `failFrom` bytes fails.
struct FailingAllocations {
    static inline std::size_t failFrom = SIZE_MAX;
    explicit FailingAllocations(std::size_t from) { failFrom = from; }
    ~FailingAllocations() { failFrom = SIZE_MAX; }
};

}  // namespace

void* operator new(std::size_t size) {
    if (size >= FailingAllocations::failFrom) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The library's nothrow requests (std::stable_sort's buffer) come and go through the same pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size >= FailingAllocations::failFrom) return nullptr;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace tunewright {
namespace {

using namespace test;

class FilterStepFiles : public ::testing::Test {
  protected:
    FilterStepFiles() {
        dir.file("queen.mp3", tag(3, 0, frame3("TPE1", text(0, "Queen"))) + audio(300));
        dir.file("wings.mp3", tag(3, 0, frame3("TPE1", text(0, "Wings"))) + audio(300));
        dir.file("long.mp3", tag(3, 0, frame3("TPE1", text(0, "Queen" + std::string(kLong, 'x')))));
        dir.file("version9.mp3", header(9, 0, 0, 0) + audio(300));
        dir.file("not-utf8.mp3", tag(3, 0, frame3("TPE1", text(3, "Queen\xff"))));
        dir.file("bad-zlib.mp3", tag(4, 0, frame4("TPE1", "not zlib", 0x0008)));
        // Some 224 bytes that inflate to 200 KB: far inside what a tag may hold.
        const std::string spaced = text(0, "Queen" + std::string(200 * 1000, ' '));
        dir.file("queen-packed.mp3",
                 tag(3, 0, frame3("TPE1", zlib(spaced), 0x0080, bigEndian(spaced.size(), 4))));
        std::string frames = frame3("TPE1", text(0, "Queen"));
        for (std::size_t i = 0; i < id3::TagLimits::kMaxFrames; ++i) frames += frame3("ZZZZ", "z");
        dir.file("many-frames.mp3", tag(3, 0, frames));
        dir.link("dangling.mp3", "nowhere");
        dir.directory("folder.mp3");
    }

    static constexpr std::size_t kLong = 1 << 20;  // decoded, four times as many bytes
    TempDir dir;
    FilterStep step{settings({{TagField::Artist, "Equals", "queen"}})};
};

TEST_F(FilterStepFiles, CountsUnreadableTagsAndUnopenableFilesApart) {
    const struct {
        const char* file;
        bool accepted;
    } cases[] = {
        {"queen.mp3", true},        {"wings.mp3", false},       {"long.mp3", true},
        {"version9.mp3", false},    {"not-utf8.mp3", false},    {"bad-zlib.mp3", false},
        {"many-frames.mp3", false}, {"dangling.mp3", false},    {"folder.mp3", false},
        {"missing.mp3", false},     {"queen-packed.mp3", true},
    };
    for (const auto& c : cases) EXPECT_EQ(step.accepts(dir.path(c.file)), c.accepted) << c.file;
    EXPECT_EQ(step.tagsUnreadable(), 4u);   // version 9, not UTF-8, not zlib, too many frames
    EXPECT_EQ(step.filesUnopenable(), 3u);  // the dangling link, the folder, the missing file
}

TEST_F(FilterStepFiles, RunningOutOfMemoryInAFileIsNotTakenAsNoTag) {
    {
        const FailingAllocations failing(kLong);
        EXPECT_THROW(step.accepts(dir.path("long.mp3")), std::bad_alloc);
    }
    EXPECT_EQ(step.tagsUnreadable(), 0u);
    EXPECT_EQ(step.filesUnopenable(), 0u);
    // The step still works, and reads the same file once memory is there.
    EXPECT_TRUE(step.accepts(dir.path("long.mp3")));
    EXPECT_TRUE(step.accepts(dir.path("queen.mp3")));
    EXPECT_EQ(step.tagsUnreadable(), 0u);
}

class NoProgress : public RunProgress {
  public:
    void fileVisited(int) override {}
};

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(FilterStepFiles, RunningOutOfMemoryInAFileEndsTheRunAndKeepsTheOldPlaylist) {
    const std::string playlist = dir.path("list.m3u");
    for (const TagReads reads : {TagReads::OneAtATime, TagReads::Ahead}) {
        dir.file("list.m3u", "old.mp3\n");
        NoProgress progress;
        const PlaylistRequest request{
            {dir.root()}, playlist, settings({{TagField::Artist, "Equals", "queen"}}), reads};
        std::string outcome = "no error";
        try {
            const FailingAllocations failing(kLong);
            runPlaylist(request, progress);
        } catch (const PlaylistWriteError& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome,
                  "Error writing " + playlist + ": out of memory; the old playlist was kept");
        EXPECT_EQ(contentOf(playlist), "old.mp3\n");
        // With memory, the same run keeps the file that ran out of it.
        runPlaylist(request, progress);
        EXPECT_NE(contentOf(playlist).find("/long.mp3\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace tunewright
