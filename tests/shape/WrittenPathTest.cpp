// The lexical forms of the playlist's paths: absolute, relative to the playlist's folder, mapped.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PathParts.h"
#include "WrittenPath.h"

namespace tunewright {
namespace {

// Checks the path functions that work on text alone: making a path absolute, writing it relative
// to a folder, replacing its front by a mapping, and reducing spellings of one file to a single
// form. The working directory is passed in as an argument, so /home/u and the other paths need not
// exist. A playlist's folder, taken from its absolute path, is the base that relative lines climb
// out of. Mappings build on the same ideas, comparing whole components first as written and then
// by absolute form.
TEST(WrittenPath, AbsoluteLexicalDropsDotsAndEmptyComponents) {
    // Each ".." removes the component before it, and at the root it removes nothing:
    // "../../../../x" uses two to climb out of /home/u, and the other two have no effect.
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
    // From /m/b/c to /m/a/x.mp3 only /m is shared, so b and c each cost one "..", giving
    // ../../a/x.mp3. A playlist line that begins with '#' is read as a comment or directive, hence
    // the "./" in front; after "../" the '#' no longer comes first and needs no guard.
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
    // A file directly in the root has "/" as its folder, not an empty string, which the "/" base
    // above relies on.
    EXPECT_EQ(base::folderOf("/list.m3u"), "/");
}

TEST(WrittenPath, TheLongestMappingOfWholeComponentsWins) {
    // The longer Rock mapping stands after the shorter Music one, so taking the first match would
    // fail. /home/me/Mus is a trap: it begins both Music and Musical as text, but is a whole
    // component of neither.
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

// FROM and TO as people spell them: a '/' at the end, the root, an empty TO, another spelling of
// the walked folder.
TEST(WrittenPath, AMappingComparesAndJoinsWholeComponents) {
    // Slashes at the end of FROM or TO must not double at the joint: /tmp to "/" gives /a.mp3, not
    // //a.mp3. An empty TO leaves no slash in front, so A/a.mp3 becomes a.mp3. The '#' guard
    // applies to the mapped result, whether the '#' comes from the path or from TO.
    const struct {
        const char* from;
        const char* to;
        const char* path;
        const char* expected;
    } cases[] = {
        {"/home/u/Music/", "/sdcard/Music", "/home/u/Music/Queen/a.mp3",
         "/sdcard/Music/Queen/a.mp3"},
        {"/home/u/Music", "/sdcard/Music/", "/home/u/Music/Queen/a.mp3",
         "/sdcard/Music/Queen/a.mp3"},
        {"/home/u/Music//", "/sdcard//", "/home/u/Music/a.mp3", "/sdcard/a.mp3"},
        {"/", "/mnt", "/tmp/a.mp3", "/mnt/tmp/a.mp3"},
        {"/", "/mnt", "music/a.mp3", "/mnt/home/u/music/a.mp3"},  // by its absolute form
        {"/", "/", "/tmp/a.mp3", "/tmp/a.mp3"},
        {"/tmp", "/", "/tmp/a.mp3", "/a.mp3"},
        {"A", "", "A/a.mp3", "a.mp3"},
        {"A/", "", "A/b/a.mp3", "b/a.mp3"},
        {"/", "", "/tmp/a.mp3", "tmp/a.mp3"},
        {"A", "", "A/#1.mp3", "./#1.mp3"},
        {"A", "#x", "A/a.mp3", "./#x/a.mp3"},
        {"/home/u/music", "/m", "./music/a.mp3", "/m/a.mp3"},
        {"./music/", "/m", "music/a.mp3", "/m/a.mp3"},
        {"/home/u/x/../music", "/m", "music/a.mp3", "/m/a.mp3"},
        {"music", "/m", "/home/u/music/a.mp3", "/m/a.mp3"},
        {"/home/u/musical", "/m", "music/a.mp3", "music/a.mp3"},  // no match: as walked
        {"musi", "/m", "music/a.mp3", "music/a.mp3"},
    };
    for (const auto& [from, to, path, expected] : cases)
        EXPECT_EQ(mappedPath(path, {{from, to}}, "/home/u"), expected)
            << from << "=" << to << " on " << path;
}

TEST(WrittenPath, AMappingAsWrittenComesBeforeOneByTheAbsoluteForm) {
    // Both of the first two mappings fit music/a.mp3, the first only through its absolute form.
    // The written match wins although it comes later in the list and its FROM is shorter. `by` is
    // the index of the mapping used, empty when none fits.
    const PathMap map({{"/home/u/music", "/abs"}, {"music", "/written"}, {"/nowhere", "/n"}},
                      "/home/u");
    const PathMap::Mapped written = map.map("music/a.mp3");
    EXPECT_EQ(written.line, "/written/a.mp3");
    EXPECT_EQ(written.by, 1u);
    EXPECT_EQ(map.map("/home/u/music/a.mp3").by, 0u);
    EXPECT_EQ(map.map("/tmp/a.mp3").by, std::nullopt);
    // Without a working directory, a relative path is tried only as written.
    EXPECT_EQ(mappedPath("music/a.mp3", {{"/home/u/music", "/abs"}}, ""), "music/a.mp3");
    // An absolute path still maps with no working directory, since it matches as written.
    EXPECT_EQ(mappedPath("/home/u/music/a.mp3", {{"/home/u/music/", "/abs"}}, ""), "/abs/a.mp3");
}

TEST(WrittenPath, TheSameFileFormTakesAwayOnlyWhatIsCertain) {
    // The first four rows are spellings of one file and must give one string. A ".." after a named
    // folder stays: were music a link to /data/m, music/.. would be /data, not /home/u. The
    // absolute lexical form drops such a pair, so the two forms cannot be swapped.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"music/a.mp3", "/home/u/music/a.mp3"},
        {"/home/u/music/a.mp3", "/home/u/music/a.mp3"},
        {"./music//./a.mp3", "/home/u/music/a.mp3"},
        {"../u/music/a.mp3", "/home/u/music/a.mp3"},   // out of the working directory
        {"/../../tmp/a.mp3", "/tmp/a.mp3"},            // the root's parent is the root
        {"music/../a.mp3", "/home/u/music/../a.mp3"},  // music may be a link
        {"/srv/x/../a.mp3", "/srv/x/../a.mp3"},
        {".", "/home/u"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(sameFileForm(path, "/home/u"), expected) << path;
}

}  // namespace
}  // namespace tunewright
