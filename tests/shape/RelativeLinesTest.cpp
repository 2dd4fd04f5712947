// Relative lines checked against the file system: a link on the way to the playlist's folder or
// to the file's gives ".." another meaning than the text's, and the line is made again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "PathParts.h"
#include "RelativeLines.h"
#include "TempDir.h"
#include "WrittenPath.h"

namespace tunewright {
namespace {

using test::TempDir;

// music/Alpha/a.mp3, music/Beta/b.mp3, lists/, and "deep", a link to music/Alpha: "deep/.." is
// music, where the text says the tree's own folder.
class RelativeLinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.file("music/Alpha/a.mp3");
        tree_.file("music/Beta/b.mp3");
        tree_.directory("lists");
        tree_.link("deep", "music/Alpha");
    }
    // The line for `walked` (relative to the tree) in a playlist in `folder` (the same).
    RelativeLines::Line lineFor(const std::string& folder, const std::string& walked) {
        const std::string base = tree_.path(folder);
        RelativeLines lines(base, absoluteLexical(base, "/"), "/");
        return lines.lineFor(tree_.path(walked));
    }
    TempDir tree_;
};

TEST_F(RelativeLinesTest, EachLineNamesItsFileFromThePlaylistsFolder) {
    const struct {
        std::string folder, walked, line;
    } cases[] = {
        {"lists", "music/Beta/b.mp3", "../music/Beta/b.mp3"},
        {"music/Beta", "music/Beta/b.mp3", "b.mp3"},
        // The playlist's folder through a link: from music/Alpha.
        {"deep", "music/Beta/b.mp3", "../Beta/b.mp3"},
        // ".." after a link in the playlist's folder: music.
        {"deep/..", "music/Beta/b.mp3", "Beta/b.mp3"},
        // ".." after a link in the file's path: music/Alpha/../Beta.
        {"lists", "deep/../Beta/b.mp3", "../music/Beta/b.mp3"},
        // Through a link that lands where the text says: the text is kept.
        {"music", "deep/a.mp3", "../deep/a.mp3"},
    };
    for (const auto& [folder, walked, line] : cases) {
        const RelativeLines::Line made = lineFor(folder, walked);
        EXPECT_EQ(made.text, line) << folder << " " << walked;
        EXPECT_FALSE(made.whole) << folder << " " << walked;
    }
}

TEST_F(RelativeLinesTest, APathThatNamesNoFileFromThereIsWrittenWhole) {
    // The playlist's folder is moved into music/Alpha once the run has opened it: neither the
    // lexical line nor one from the folder's first name lands on the file from there.
    const std::string base = tree_.path("lists");
    RelativeLines lines(base, base, "/");
    ASSERT_EQ(::rename(base.c_str(), tree_.path("music/Alpha/lists").c_str()), 0);
    const RelativeLines::Line made = lines.lineFor(tree_.path("deep/../Beta/b.mp3"));
    const std::string music = std::filesystem::canonical(tree_.path("music")).string();
    EXPECT_EQ(made.text, music + "/Beta/b.mp3");
    EXPECT_TRUE(made.whole);
}

TEST_F(RelativeLinesTest, AFileThatCannotBeFoundKeepsItsLexicalLine) {
    const RelativeLines::Line made = lineFor("lists", "music/Gone/g.mp3");
    EXPECT_EQ(made.text, "../music/Gone/g.mp3");
    EXPECT_FALSE(made.whole);
}

}  // namespace
}  // namespace tunewright
