// The main window on a real display: typing, clicking, Tab and Enter as a person would.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <climits>
#include <filesystem>
#include <vector>

#include "DialogHook.h"
#include "GuiDriver.h"
#include "GuiTestApp.h"
#include "MyMiniFrame.h"
#include "TempDir.h"

namespace {

using tunewright::test::readFile;
using tunewright::test::TempDir;

using DirDialogSeen = wxExpectModal<wxDirDialog>::Seen;

// Gives each test a fresh main window with its named controls already looked up, and a UserInput
// to drive them. Input reaches the window through the event loop, so the helpers wait for the
// visible effect of one step before they take the next.
class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        txtDirs = findNamed<wxTextCtrl>(*frame, "txtDirs");
        fbb = findNamed<wxFilePickerCtrl>(*frame, "fbb");
        gauge = findNamed<wxGauge>(*frame, "gauge");
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use
        // these pointers without checking them.
        ASSERT_TRUE(txtDirs && fbb && gauge);
        ASSERT_TRUE(activate(*frame));
    }
    void TearDown() override {
        closeAllWindows();
        // The application object outlives the test, and closing the last window may itself raise
        // the request. It is therefore cleared after the windows are gone, or the next test would
        // start with it set.
        testApp().forgetExitRequest();
    }

    wxWindow& button(int id) { return *frame->FindWindow(id); }
    wxString status() const { return frame->GetStatusBar()->GetStatusText(); }
    // Keeps "no output path yet" (nullopt) apart from "an empty output path" (""), a difference
    // the tests below rely on.
    std::optional<std::string> filename() const {
        if (!frame->GetFilename()) return std::nullopt;
        return frame->GetFilename()->utf8_string();
    }

    // Clicks into a text box and types, as a person fills it in.
    void typeInto(wxTextCtrl& box, const wxString& text) {
        input.click(box);
        ASSERT_TRUE(waitUntil([&] { return focusedWindow() == &box; }));
        input.type(text);
        // Only the end is compared, because typing adds to what the box already holds. An empty
        // `text` matches at once, so typeInto(box, "") does no more than click the box and wait
        // for its focus.
        ASSERT_TRUE(waitUntil([&] { return box.GetValue().EndsWith(text); }))
            << "typed '" << text << "', box holds '" << box.GetValue() << "'";
    }
    // Selects a text box's text and pastes `text` over it: quicker than typing.
    void replaceByPasting(wxTextCtrl& box, const wxString& text) {
        input.click(box);
        ASSERT_TRUE(waitUntil([&] { return focusedWindow() == &box; }));
        // With everything selected, the paste replaces the old text instead of joining it, which
        // is why the whole value can be compared afterwards.
        input.press('A', wxMOD_CONTROL);
        input.paste(text);
        ASSERT_TRUE(waitUntil([&] { return box.GetValue() == text; }))
            << "pasted '" << text << "', box holds '" << box.GetValue() << "'";
    }
    void typeDirectories(const wxString& text) { typeInto(*txtDirs, text); }
    void typeOutput(const wxString& text) { typeInto(*fbb->GetTextCtrl(), text); }

    void clickOkAndWaitForRun() {
        // Works only for the first run in a window: a later run starts with the previous run's
        // message in the status bar, so `status() != "Ready"` would hold before anything had
        // happened. Tests with several runs wait for the exact message instead.
        input.click(button(ID_MAKE_M3U));
        ASSERT_TRUE(waitUntil([&] { return status() != "Ready" && !frame->IsRunning(); }))
            << "no run started, or it did not end";
    }

    // Clicks "Browse" and waits until the scripted directory dialog has been answered.
    void clickBrowse(DirDialogSeen& seen) {
        // Taken before the click, so a `seen` that has already counted a dialog still has to count
        // a new one.
        const int before = seen.count;
        input.click(button(ID_BROWSE_DIRS));
        ASSERT_TRUE(waitUntil([&] { return seen.count > before; })) << "no directory dialog";
    }
    void browseAndChoose(const wxString& path) {
        DirDialogSeen seen;
        // wxTEST_DIALOG installs the expectation while clickBrowse() runs. The modal dialog is
        // then answered with `path` from the script and does not wait for a person.
        wxTEST_DIALOG(clickBrowse(seen), wxExpectModal<wxDirDialog>(path).Record(seen));
    }

    MyMiniFrame* frame = nullptr;
    wxTextCtrl* txtDirs = nullptr;
    wxFilePickerCtrl* fbb = nullptr;
    wxGauge* gauge = nullptr;
    UserInput input;
};

TEST_F(MainWindowTest, StartsEmptyWithReadyStatusAndMenus) {
    EXPECT_EQ(frame->GetTitle(), "Tunewright");
    EXPECT_EQ(status(), "Ready");
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 1);
    EXPECT_EQ(gauge->GetRange(), 50000);
    EXPECT_EQ(gauge->GetValue(), 0);
    EXPECT_FALSE(frame->GetFilename().has_value());
    for (const wxString& value : frame->GetSearchValues()) {
        EXPECT_EQ(value, "");
    }
    EXPECT_EQ(frame->GetDefaultItem(), nullptr) << "no button may be a default button";
    EXPECT_EQ(button(ID_MAKE_M3U).GetLabel(), "OK");
    EXPECT_EQ(button(ID_QUIT).GetLabel(), "Quit");
    EXPECT_EQ(button(ID_BROWSE_DIRS).GetLabel(), "Browse");
    EXPECT_TRUE(frame->HasFlag(wxRESIZE_BORDER)) << "its fields grow with it";

    wxMenuBar* menus = frame->GetMenuBar();
    ASSERT_EQ(menus->GetMenuCount(), 2u);
    EXPECT_EQ(menus->GetMenuLabel(0), "Advanced");
    EXPECT_EQ(menus->GetMenuLabel(1), "&Help");
    ASSERT_EQ(menus->GetMenu(0)->GetMenuItemCount(), 2u);
    const wxMenuItem* options = menus->GetMenu(0)->FindItemByPosition(0);
    EXPECT_EQ(options->GetId(), ID_OPTIONS);
    EXPECT_EQ(options->GetItemLabel(), "Options");
    EXPECT_EQ(options->GetHelp(), "");
    const wxMenuItem* playlist = menus->GetMenu(0)->FindItemByPosition(1);
    EXPECT_EQ(playlist->GetId(), ID_PLAYLIST);
    EXPECT_EQ(playlist->GetItemLabel(), "Playlist");
    ASSERT_EQ(menus->GetMenu(1)->GetMenuItemCount(), 1u);
    const wxMenuItem* about = menus->GetMenu(1)->FindItemByPosition(0);
    EXPECT_EQ(about->GetId(), ID_ABOUT);
    EXPECT_EQ(about->GetItemLabel(), "&About");
    EXPECT_EQ(about->GetHelp(), "About Tunewright");
}

// Covers the plain case from end to end: the folder is searched with its subfolders, and only the
// MP3 files reach the playlist.
TEST_F(MainWindowTest, TypedDirectoryAndOutputWriteThePlaylist) {
    TempDir dir;
    dir.file("music/a.mp3");
    dir.file("music/notes.txt");
    dir.file("music/sub/b.mp3");
    const std::string out = dir.path("all.m3u");

    typeDirectories(dir.path("music"));
    typeOutput(out);
    EXPECT_EQ(frame->GetFilename(), std::optional<wxString>(out));
    clickOkAndWaitForRun();

    EXPECT_EQ(status(), "Wrote 2 files to " + out);
    EXPECT_EQ(gauge->GetValue(), 0);
    // All three files under music are counted, notes.txt among them, while the status speaks of
    // the two that were written.
    EXPECT_EQ(frame->GetCount(), 3);
    EXPECT_EQ(readFile(out), dir.path("music/a.mp3") + "\n" + dir.path("music/sub/b.mp3") + "\n");
}

TEST_F(MainWindowTest, OutputPathIsTheTextAsTyped) {
    TempDir dir;
    dir.file("music/a.mp3");
    // The file system treats the doubled slash as one, so the playlist is found at
    // dir.path("all.m3u"), but the window must keep and report the path exactly as it was entered.
    const std::string out = dir.root() + "//all.m3u";
    typeDirectories(dir.path("music"));
    typeOutput(out);
    EXPECT_EQ(filename(), out);
    clickOkAndWaitForRun();
    EXPECT_EQ(status(), "Wrote 1 file to " + out);
    EXPECT_EQ(readFile(dir.path("all.m3u")), dir.path("music/a.mp3") + "\n");
}

TEST_F(MainWindowTest, OutputPathHoldsAPathAsLongAsTheSystemAllows) {
    TempDir dir;
    dir.file("music/a.mp3");
    // The longest path the system takes (PATH_MAX counts the terminating NUL), in folders whose
    // names stay below the longest a name may be.
    const std::string name = "all.m3u";
    // Takes off one for the NUL, one for the slash before the file name and seven for the name.
    // With a PATH_MAX of 4096 the folder gets 4087 characters.
    const std::size_t folderLength = PATH_MAX - 1 - 1 - name.size();
    std::string folder = dir.root();
    while (folderLength - folder.size() > 251) folder.append("/").append(200, 'f');
    // The loop adds 201 characters at a time and stops with 51 to 251 left, so this last name has
    // 50 to 250. For a root of 20 characters, 19 rounds give 3839, 248 are left, and the name
    // takes 247 after its slash.
    const std::size_t lastName = folderLength - folder.size() - 1;
    folder.append("/").append(lastName, 'g');
    std::filesystem::create_directories(folder);
    const std::string out = folder + "/" + name;
    ASSERT_EQ(out.size(), PATH_MAX - 1u);

    typeDirectories(dir.path("music"));
    input.click(*fbb->GetTextCtrl());
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == fbb->GetTextCtrl(); }));
    input.paste(out);  // typing it would take half a minute
    EXPECT_TRUE(waitUntil([&] { return fbb->GetTextCtrl()->GetValue() == out; }))
        << "the box holds " << fbb->GetTextCtrl()->GetValue().size() << " of " << out.size()
        << " characters";
    EXPECT_EQ(filename(), out);
    clickOkAndWaitForRun();
    EXPECT_EQ(status(), "Wrote 1 file to " + out);
    EXPECT_EQ(readFile(out), dir.path("music/a.mp3") + "\n");
}

TEST_F(MainWindowTest, EveryRunCountsFromZero) {
    TempDir dir;
    dir.file("music/a.mp3");
    dir.file("music/cover.jpg");
    dir.directory("empty");
    struct Run {
        std::string directories;
        std::string output;
        wxString status;
        int count;
    };
    const std::string missing = dir.path("missing/none.m3u");
    // All runs share one window. The folder music holds two files, so the third run must again
    // count 2 and not 4. The last run cannot open its output and must show 0, not the 2 left by
    // the run before it.
    const Run runs[] = {
        {dir.path("music"), dir.path("first.m3u"), "Wrote 1 file to " + dir.path("first.m3u"), 2},
        {dir.path("empty"), dir.path("second.m3u"), "Wrote 0 files to " + dir.path("second.m3u"),
         0},
        {dir.path("music"), dir.path("third.m3u"), "Wrote 1 file to " + dir.path("third.m3u"), 2},
        {dir.path("music"), missing, "Cannot write " + missing + ": No such file or directory", 0},
    };
    for (const Run& run : runs) {
        replaceByPasting(*txtDirs, run.directories);
        replaceByPasting(*fbb->GetTextCtrl(), run.output);
        input.click(button(ID_MAKE_M3U));
        // Each output path differs, so each message does too, and the text of an earlier run
        // cannot satisfy this wait.
        EXPECT_TRUE(waitUntil([&] { return status() == run.status; })) << status();
        EXPECT_EQ(frame->GetCount(), run.count) << "after the run into " << run.output;
    }
}

TEST_F(MainWindowTest, OkDoesNothingWithoutOutputPathOrDirectories) {
    TempDir dir;
    dir.file("music/a.mp3");

    typeDirectories(dir.path("music"));
    input.click(button(ID_MAKE_M3U));
    // There is no event to wait for when nothing should happen, so a wrongly started run is given
    // 300 ms to show itself in the status bar.
    runEventsFor(300ms);
    EXPECT_EQ(status(), "Ready") << "no output path was given yet";

    // The second half turns the case round: now an output path is given and the directories are
    // missing.
    txtDirs->Clear();
    const std::string out = dir.path("all.m3u");
    typeOutput(out);
    input.click(button(ID_MAKE_M3U));
    runEventsFor(300ms);
    EXPECT_EQ(status(), "Ready") << "the directories text is empty";
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(MainWindowTest, ErasedOutputPathIsEmptyNotAbsent) {
    TempDir dir;
    typeDirectories(dir.root());
    // One character typed and erased leaves the box looking untouched, yet the output path is now
    // "" and no longer absent. OK therefore starts a run, which fails to open its file, whereas
    // with an absent path it does nothing.
    typeOutput("x");
    input.press(WXK_BACK);
    ASSERT_TRUE(waitUntil([&] { return fbb->GetTextCtrl()->IsEmpty(); }));
    EXPECT_EQ(frame->GetFilename(), std::optional<wxString>(""));

    clickOkAndWaitForRun();
    EXPECT_TRUE(status().StartsWith("Cannot write ")) << status();
    EXPECT_EQ(gauge->GetValue(), 0);
}

TEST_F(MainWindowTest, PlaylistThatCannotBeCreatedIsReported) {
    TempDir dir;
    dir.file("music/a.mp3");
    // The folder `missing` is never created, so opening the playlist fails with the system's own
    // message, which the status must pass on.
    const std::string out = dir.path("missing/all.m3u");
    typeDirectories(dir.path("music"));
    typeOutput(out);
    clickOkAndWaitForRun();
    EXPECT_EQ(status(), "Cannot write " + out + ": No such file or directory");
    EXPECT_EQ(gauge->GetValue(), 0);
}

TEST_F(MainWindowTest, BrowseAppendsEachChosenDirectoryWithoutTextEvents) {
    int textEvents = 0;
    // The handler counts the text events the box sends. Skip() lets each one travel on to the
    // window's own handlers, so counting does not change the behaviour under test.
    txtDirs->Bind(wxEVT_TEXT, [&](wxCommandEvent& event) {
        ++textEvents;
        event.Skip();
    });

    DirDialogSeen seen;
    wxTEST_DIALOG(clickBrowse(seen), wxExpectModal<wxDirDialog>("/music/A").Record(seen));
    EXPECT_EQ(seen.message, "Choose a directory:");
    EXPECT_EQ(seen.presetPath, "");
    EXPECT_EQ(seen.parent, frame);
    EXPECT_EQ(txtDirs->GetValue(), "/music/A");

    browseAndChoose("/music/B");
    EXPECT_EQ(txtDirs->GetValue(), "/music/A;/music/B");
    EXPECT_EQ(textEvents, 0);
}

TEST_F(MainWindowTest, BrowseAfterTypedSeparatorKeepsTheEmptyEntry) {
    // Browse puts its own separator before the new folder whenever the box holds text, without
    // looking for one already typed. "A;" and "B" thus give "A;;B".
    typeDirectories("A;");
    browseAndChoose("B");
    EXPECT_EQ(txtDirs->GetValue(), "A;;B");
}

TEST_F(MainWindowTest, CancelledBrowseChangesNothing) {
    typeDirectories("/music");
    DirDialogSeen seen;
    // The script names a path but answers with wxID_CANCEL, so the test would notice if the window
    // took the path without looking at the answer.
    wxTEST_DIALOG(clickBrowse(seen),
                  wxExpectModal<wxDirDialog>("/elsewhere", wxID_CANCEL).Record(seen));
    EXPECT_EQ(txtDirs->GetValue(), "/music");
}

TEST_F(MainWindowTest, TabMovesFocusInVisualOrder) {
    input.click(*txtDirs);
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == txtDirs; }));
    // The file entry is a text box with its own browse button.
    const std::vector<wxWindow*> order = {&button(ID_BROWSE_DIRS), fbb->GetTextCtrl(),
                                          fbb->GetPickerCtrl(), &button(ID_MAKE_M3U),
                                          &button(ID_QUIT)};
    // Each wait finishes before the next Tab is pressed, so a slow focus change is not mistaken
    // for a wrong order. A wrong stop is recorded without ending the test, and the later stops are
    // still checked.
    for (wxWindow* next : order) {
        input.press(WXK_TAB);
        EXPECT_TRUE(waitUntil([&] { return focusedWindow() == next; }))
            << "expected focus on '" << next->GetLabel() << "', it is on '"
            << (focusedWindow() ? focusedWindow()->GetLabel() : wxString("nothing")) << "'";
    }
}

TEST_F(MainWindowTest, EnterInATextBoxStartsNothing) {
    TempDir dir;
    dir.file("music/a.mp3");
    const std::string out = dir.path("all.m3u");
    typeDirectories(dir.path("music"));
    typeOutput(out);

    input.press(WXK_RETURN);
    // Types nothing: it only moves the focus to the directories box, so that Enter is tried in
    // both boxes with a complete set of inputs.
    typeDirectories("");
    input.press(WXK_RETURN);
    runEventsFor(300ms);
    EXPECT_EQ(status(), "Ready");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(MainWindowTest, QuitClosesTheWindowAndEndsTheProgram) {
    // The window is destroyed some time after the click, which would leave `frame` dangling. The
    // weak reference turns null at that moment and so is the thing to wait on.
    wxWeakRef<MyMiniFrame> watched(frame);
    input.click(button(ID_QUIT));
    EXPECT_TRUE(waitUntil([&] { return !watched; }));
    // The main window was the last top-level window, so wx asks to end the loop. The application
    // only records this, and the remaining tests can still run.
    EXPECT_TRUE(testApp().exitRequested());
}

}  // namespace
