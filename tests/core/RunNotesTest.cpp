// The notes the status line adds after a run for folders that could not be read and selected
// files that could not be opened, and the failure of a run that could read none of its roots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PlaylistRun.h"
#include "SettingsBuilder.h"
#include "TagFields.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;

// Calls a hook when the run reports its first file; with the tags read one at a time, that is
// before the run looks at the file.
class FirstVisitHook : public RunProgress {
  public:
    explicit FirstVisitHook(std::function<void()> hook) : hook_(std::move(hook)) {}
    void fileVisited(int count) override {
        if (count == 1 && hook_) hook_();
    }

  private:
    std::function<void()> hook_;
};

// The library each case starts from.
void buildLibrary(const TempDir& tree) {
    tree.file("music/only.mp3");  // the one file of the root: the first visited
    tree.file("music/sub/a.mp3");
    tree.file("music/locked/b.mp3");
    tree.file("file.mp3");
    tree.file("tagged/locked.mp3");
    tree.file("tagged/open.mp3");
    tree.link("links/nowhere.mp3", "nowhere");
}

// `text` with every '%' replaced by the tree's root.
std::string inTree(const TempDir& tree, const std::string& text) {
    std::string result;
    for (char c : text) result += c == '%' ? tree.root() : std::string(1, c);
    return result;
}

TEST(RunNotes, NameUnreadableFoldersAndUnopenableFiles) {
    using Hook = std::function<void(const TempDir&)>;
    const Hook removeFirstFile = [](const TempDir& tree) {
        std::filesystem::remove(tree.path("music/only.mp3"));
    };
    const SearchSettings everyFile = settings({{TagField::Genre, "Equals", "None"}});
    const struct {
        const char* name;
        std::vector<std::string> roots;  // '%' stands for the tree's root
        SearchSettings search;
        Hook prepare;     // in the child, before the run
        Hook firstVisit;  // when the run reports its first file
        std::string notes;
    } cases[] = {
        {"a missing root",
         {"%/Beatels", "%/music"},
         {},
         {},
         {},
         "; could not read 1 folder: %/Beatels (No such file or directory)"},
        {"a root that is a file",
         {"%/music", "%/file.mp3"},
         {},
         {},
         {},
         "; could not read 1 folder: %/file.mp3 (Not a directory)"},
        {"a subfolder that vanished",
         {"%/music"},
         {},
         {},
         [](const TempDir& tree) { std::filesystem::remove_all(tree.path("music/sub")); },
         "; could not read 1 folder: %/music/sub (No such file or directory)"},
        {"a subfolder without read permission",
         {"%/music"},
         {},
         [](const TempDir& tree) {
             chmod(tree.path("music/locked").c_str(), 0);
             dropPermissionOverrides();
         },
         {},
         "; could not read 1 folder: %/music/locked (Permission denied)"},
        {"several folders",
         {"", "%/Beatels", "%/music", "", "%/file.mp3"},
         {},
         {},
         {},
         "; could not read 2 folders, the first: %/Beatels (No such file or directory)"},
        {"only empty entries", {"", ""}, {}, {}, {}, ""},
        {"a selected file that vanished, with a filter",
         {"%/music"},
         everyFile,
         {},
         removeFirstFile,
         "; could not open 1 file"},
        {"the same without a filter, which opens no file",
         {"%/music"},
         {},
         {},
         removeFirstFile,
         ""},
        {"selected files without read permission, with a filter",
         {"%/tagged", "%/tagged"},
         everyFile,
         [](const TempDir& tree) {
             chmod(tree.path("tagged/locked.mp3").c_str(), 0);
             dropPermissionOverrides();
         },
         {},
         "; could not open 2 files"},
        {"folders and files",
         {"%/Beatels", "%/music"},
         everyFile,
         {},
         removeFirstFile,
         "; could not read 1 folder: %/Beatels (No such file or directory); could not open 1 "
         "file"},
        {"a selected link to nothing, with a filter",
         {"%/music", "%/links"},
         everyFile,
         {},
         {},
         "; could not open 1 file"},
    };
    for (const auto& c : cases)
        for (TagReads reads : {TagReads::Ahead, TagReads::OneAtATime}) {
            // A file removed when the run reports its first visit: read one at a time, it was not
            // opened yet; with tags in flight it was opened ahead, before its turn was reported,
            // and is read as it was. Such cases say what happens one at a time.
            if (reads == TagReads::Ahead && c.firstVisit && anyComparisonSet(c.search)) continue;
            TempDir tree;
            buildLibrary(tree);
            const std::string out = tree.path("out.m3u");
            std::vector<std::string> roots;
            for (const std::string& root : c.roots) roots.push_back(inTree(tree, root));
            // In a child: the cases change the child's capabilities.
            const ChildOutcome outcome = inChild([&] {
                if (c.prepare) c.prepare(tree);
                FirstVisitHook progress([&] {
                    if (c.firstVisit) c.firstVisit(tree);
                });
                // A folder removed during the run: listed ahead of the walk, it was listed before
                // it vanished. Such cases, too, say what happens one at a time.
                const FolderReads folders =
                    c.firstVisit ? FolderReads::OneAtATime : FolderReads::Ahead;
                return completionMessage(
                    runPlaylist({roots, out, c.search, reads, folders}, progress), out);
            });
            EXPECT_EQ(outcome.report, "Wrote file to " + out + inTree(tree, c.notes))
                << c.name << (reads == TagReads::Ahead ? ", tags ahead" : ", one at a time");
            // Let the scratch folder be removed by a user who is not root.
            chmod(tree.path("music/locked").c_str(), 0755);
        }
}

TEST(RunNotes, ARunThatCanReadNoRootFailsWithTheFirstRootsReason) {
    TempDir tree;
    tree.file("file.mp3");
    const std::string out = tree.path("out.m3u");
    const struct {
        std::vector<std::string> roots;
        std::string message;
    } cases[] = {
        {{tree.path("Beatels")},
         "Cannot read " + tree.path("Beatels") + ": No such file or directory"},
        {{"", tree.path("file.mp3"), "", tree.path("Beatels")},
         "Cannot read " + tree.path("file.mp3") + ": Not a directory"},
    };
    for (const auto& c : cases) {
        FirstVisitHook progress({});
        try {
            runPlaylist({c.roots, out, {}}, progress);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const FoldersUnreadableError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// The playlist's lines, sorted: the walk lists a folder in no set order.
std::vector<std::string> sortedLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(RunNotes, PathsThatAreNotUtf8AreWrittenAsTheirBytesCountedAndShownEscaped) {
    TempDir tree;
    tree.file("latin/caf\xe9.mp3");            // ISO-8859-1
    tree.file("latin/\xc3\xa9t\xc3\xa9.mp3");  // UTF-8
    tree.file("latin/ok.mp3");
    tree.file("latin/d\xe9j\xe0/vu.mp3");  // in a folder whose name is not UTF-8
    const struct {
        const char* name;
        std::vector<std::string> roots;  // '%' stands for the tree's root
        std::string output;
        std::string status;
    } cases[] = {
        {"a root with such names",
         {"%/latin"},
         "%/out.m3u",
         "Wrote file to %/out.m3u; 2 paths are not valid UTF-8"},
        {"a root that is one",
         {"%/latin/d\xe9j\xe0"},
         "%/out.m3u",
         "Wrote file to %/out.m3u; 1 path is not valid UTF-8"},
        {"a missing root and a playlist with such names",
         {"%/Beatl\xe9s", "%/latin"},
         "%/list\xe9.m3u",
         "Wrote file to %/list\\xe9.m3u; could not read 1 folder: %/Beatl\\xe9s (No such file or "
         "directory); 2 paths are not valid UTF-8"},
        {"no root readable",
         {"%/Beatl\xe9s"},
         "%/out.m3u",
         "Cannot read %/Beatl\\xe9s: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> roots;
        for (const std::string& root : c.roots) roots.push_back(inTree(tree, root));
        const std::string out = inTree(tree, c.output);
        for (TagReads reads : {TagReads::Ahead, TagReads::OneAtATime}) {
            for (const SearchSettings& search :
                 {SearchSettings{}, settings({{TagField::Genre, "Equals", "None"}})}) {
                FirstVisitHook progress({});
                std::string status;
                try {
                    status =
                        completionMessage(runPlaylist({roots, out, search, reads}, progress), out);
                } catch (const RunError& e) {
                    status = e.what();
                }
                EXPECT_EQ(status, inTree(tree, c.status)) << c.name;
            }
        }
    }
    // Every line is the path's bytes, so that it names the file.
    const std::string out = tree.path("out.m3u");
    FirstVisitHook progress({});
    runPlaylist({{tree.path("latin")}, out, {}}, progress);
    const std::vector<std::string> expected = {
        tree.path("latin/caf\xe9.mp3"), tree.path("latin/d\xe9j\xe0/vu.mp3"),
        tree.path("latin/ok.mp3"), tree.path("latin/\xc3\xa9t\xc3\xa9.mp3")};
    EXPECT_EQ(sortedLines(out), expected);
    for (const std::string& line : sortedLines(out))
        EXPECT_TRUE(std::filesystem::is_regular_file(line)) << line;
}

}  // namespace
}  // namespace tunewright
