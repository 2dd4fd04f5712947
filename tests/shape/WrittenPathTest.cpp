// The lexical forms of the playlist's paths: absolute, relative to the playlist's folder, mapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathParts.h"
#include "WrittenPath.h"

namespace tunewright {
namespace {

TEST(WrittenPath, AbsoluteLexicalDropsDotsAndEmptyComponents) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"music/a.mp3", "/home/u/music/a.mp3"},
        {"/a/./b//../c", "/a/c"},
        {"../x.mp3", "/home/x.mp3"},
        {"../../../../x", "/x"},
        {".", "/home/u"},
        {"/", "/"},
        {"a/b/", "/home/u/a/b"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(absoluteLexical(path, "/home/u"), expected) << path;
}

TEST(WrittenPath, RelativeClimbsOutOfTheBaseAndGuardsAHash) {
    const struct {
        const char* path;
        const char* base;
        const char* expected;
    } cases[] = {
        {"/m/a/x.mp3", "/m", "a/x.mp3"},
        {"/m/a/x.mp3", "/m/a", "x.mp3"},
        {"/m/a/x.mp3", "/m/b/c", "../../a/x.mp3"},
        {"/m/a/x.mp3", "/", "m/a/x.mp3"},
        {"/music/x.mp3", "/mus", "../music/x.mp3"},  // components, not characters
        {"/m/#1.mp3", "/m", "./#1.mp3"},
        {"/m/#d/x.mp3", "/m", "./#d/x.mp3"},
        {"/m/#1.mp3", "/m/b", "../#1.mp3"},
    };
    for (const auto& [path, base, expected] : cases)
        EXPECT_EQ(relativePath(path, base), expected) << path << " from " << base;
    // The base of a playlist's relative paths: the folder of its absolute lexical path.
    EXPECT_EQ(base::folderOf("/m/list.m3u"), "/m");
    EXPECT_EQ(base::folderOf("/list.m3u"), "/");
}

TEST(WrittenPath, TheLongestMappingOfWholeComponentsWins) {
    const std::vector<PathMapping> mappings = {
        {"/home/me/Music", "/sdcard/Music"},
        {"/home/me/Music/Rock", "/sdcard/Rock"},
        {"/home/me/Mus", "/wrong"},
        {"/srv/", "/mnt/"},
    };
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/home/me/Music/a.mp3", "/sdcard/Music/a.mp3"},
        {"/home/me/Music/Rock/b.mp3", "/sdcard/Rock/b.mp3"},
        {"/home/me/Music/Rockabilly/c.mp3", "/sdcard/Music/Rockabilly/c.mp3"},
        {"/home/me/Musical/d.mp3", "/home/me/Musical/d.mp3"},
        {"/srv/e.mp3", "/mnt/e.mp3"},
        {"music/f.mp3", "music/f.mp3"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(mappedPath(path, mappings), expected);
}

}  // namespace
}  // namespace tunewright
