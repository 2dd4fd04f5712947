// Paths dropped on the main window's boxes, handed to their drop targets as a file manager's drop
// hands them (a real drag between X clients is out of reach under Xvfb).
#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/filepicker.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "GuiDriver.h"
#include "GuiTestApp.h"
#include "MyMiniFrame.h"
#include "TempDir.h"

namespace {

using tunewright::test::TempDir;

wxArrayString pathsOf(const std::vector<std::string>& paths) {
    wxArrayString array;
    for (const std::string& path : paths) array.Add(wxString::FromUTF8(path));
    return array;
}

// Prepares one of each kind of path a drop may bring: folders, a plain file and a link to a
// folder. The drop targets are called directly and no mouse or keyboard is used, so the window
// need not be activated.
class PathDropTest : public testing::Test {
  protected:
    void SetUp() override {
        dir.directory("music/a");
        dir.directory("music/b");
        dir.file("music/cover.jpg");
        dir.link("music/to-a", "a");
        frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        dirs = findNamed<wxTextCtrl>(*frame, "txtDirs");
        output = findNamed<wxFilePickerCtrl>(*frame, "fbb")->GetTextCtrl();
        ASSERT_TRUE(dirs && output);
    }
    void TearDown() override {
        closeAllWindows();
        testApp().forgetExitRequest();
    }

    static bool drop(wxTextCtrl& box, const std::vector<std::string>& paths) {
        auto* target = dynamic_cast<wxFileDropTarget*>(box.GetDropTarget());
        // A missing target is recorded with EXPECT and answered with false, because ASSERT cannot
        // be used in a function that returns a value.
        EXPECT_NE(target, nullptr) << box.GetName() << " takes no drop";
        return target && target->OnDropFiles(5, 5, pathsOf(paths));
    }

    TempDir dir;
    MyMiniFrame* frame = nullptr;
    wxTextCtrl* dirs = nullptr;
    wxTextCtrl* output = nullptr;
};

TEST_F(PathDropTest, FoldersDroppedOnTheDirectoriesAreAdded) {
    const std::string a = dir.path("music/a"), b = dir.path("music/b");
    const std::string link = dir.path("music/to-a"), cover = dir.path("music/cover.jpg");
    // A drop is taken when it holds at least one folder, and other paths in it are left out. A
    // link to a folder counts as a folder and keeps its own name. As with Browse, a separator is
    // added even after a typed one, so "/x;" becomes "/x;;" and the folder.
    const struct {
        wxString before;
        std::vector<std::string> dropped;
        bool taken;
        wxString after;
    } cases[] = {
        {"", {a}, true, a},
        {"/x", {a, b}, true, "/x;" + a + ";" + b},
        {"/x;", {a}, true, "/x;;" + a},
        {"/x", {cover}, false, "/x"},
        {"", {cover, link}, true, link},
        {"/x", {dir.path("music/missing")}, false, "/x"},
    };
    for (const auto& c : cases) {
        dirs->ChangeValue(c.before);
        EXPECT_EQ(drop(*dirs, c.dropped), c.taken) << c.after;
        EXPECT_EQ(dirs->GetValue(), c.after);
    }
}

TEST_F(PathDropTest, AFileDroppedOnTheOutputBecomesTheOutputPath) {
    const std::string playlist = dir.path("music/all.m3u");
    dir.file("music/all.m3u", "/old.mp3\n");
    // Exactly one path that is not a folder is accepted, whether or not the file exists yet.
    const struct {
        std::vector<std::string> dropped;
        bool taken;
    } cases[] = {
        {{dir.path("music/a")}, false},
        {{playlist, dir.path("music/cover.jpg")}, false},
        {{dir.path("music/new.m3u")}, true},  // a name to be created
        {{playlist}, true},
    };
    // The cases share one window, so their order matters. After the two refused drops the path
    // must still be absent, and each accepted drop then replaces the one before it.
    std::optional<wxString> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(drop(*output, c.dropped), c.taken) << c.dropped.front();
        if (c.taken) expected = wxString::FromUTF8(c.dropped.front());
        EXPECT_EQ(frame->GetFilename(), expected) << "the output path follows the drop";
        EXPECT_EQ(output->GetValue(), expected.value_or(""));
    }
}

}  // namespace
