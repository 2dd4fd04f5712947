// A long run in the main window, on a real display: the window answers while it goes, one run at
// a time, and "Stop", "Quit" and the close box each end it at once, keeping the old playlist
// byte for byte with no temporary file left.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "GuiDriver.h"
#include "GuiTestApp.h"
#include "MyMiniFrame.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using tunewright::test::readFile;
using tunewright::test::TempDir;

// The folder of the library, walked this many times over: a run that reads a million tags, far
// longer than any of these tests waits, from files made in a blink.
constexpr int kFilesInFolder = 10000;
constexpr int kTimesWalked = 100;
// "At once": the window is gone within this after the click.
constexpr auto kPromptly = 1s;
const std::string kOldPlaylist = "/music/old/a.mp3\n/music/old/b.mp3\n";

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RunStopTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        library = std::make_unique<TempDir>();
        for (int i = 0; i < kFilesInFolder; ++i)
            library->file("music/" + std::to_string(i) + ".mp3");
    }
    static void TearDownTestSuite() { library.reset(); }

    void SetUp() override {
        frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        ASSERT_TRUE(activate(*frame));
        out.file("lists/all.m3u", kOldPlaylist);
    }
    void TearDown() override {
        closeAllWindows();
        testApp().forgetExitRequest();
    }

    wxWindow& button(int id) { return *frame->FindWindow(id); }
    wxString status() const { return frame->GetStatusBar()->GetStatusText(); }

    void pasteInto(wxTextCtrl& box, const wxString& text) {
        input.click(box);
        ASSERT_TRUE(waitUntil([&] { return focusedWindow() == &box; }));
        input.press('A', wxMOD_CONTROL);
        input.paste(text);
        ASSERT_TRUE(waitUntil([&] { return box.GetValue() == text; }));
    }

    // Enters the long run, with a tag test that keeps no file, and starts it; returns once the
    // window shows it going.
    void startLongRun() {
        const wxString music = library->path("music");
        wxString directories = music;
        for (int i = 1; i < kTimesWalked; ++i) directories << ';' << music;
        pasteInto(*findNamed<wxTextCtrl>(*frame, "txtDirs"), directories);
        pasteInto(*findNamed<wxFilePickerCtrl>(*frame, "fbb")->GetTextCtrl(),
                  out.path("lists/all.m3u"));
        frame->SetSearchValues("", "nobody has this artist", "", "", "", "", "Equals", "", "", "");
        input.click(button(ID_MAKE_M3U));
        ASSERT_TRUE(waitUntil([&] { return status().StartsWith("Seen "); })) << status();
    }

    // The files seen as the status line counts them during the run; -1 for another text.
    long seenInStatus() const {
        const wxString tail = " files, kept 0; reading " + library->path("music");
        wxString middle;
        if (!status().StartsWith("Seen ", &middle) || !middle.EndsWith(tail)) return -1;
        wxString digits = middle.Left(middle.size() - tail.size());
        digits.Replace(",", "");
        long seen = -1;
        return digits.ToLong(&seen) ? seen : -1;
    }

    void expectOldPlaylistKept() {
        EXPECT_EQ(readFile(out.path("lists/all.m3u")), kOldPlaylist);
        EXPECT_EQ(namesIn(out.path("lists")), std::vector<std::string>{"all.m3u"})
            << "a temporary file was left";
    }

    static std::unique_ptr<TempDir> library;
    TempDir out;
    MyMiniFrame* frame = nullptr;
    UserInput input;
};

std::unique_ptr<TempDir> RunStopTest::library;

TEST_F(RunStopTest, OnlyStopIsOfferedWhileARunGoesAndOkIsAgainAfterIt) {
    EXPECT_EQ(button(ID_STOP).GetLabel(), "Stop");
    EXPECT_FALSE(button(ID_STOP).IsEnabled()) << "nothing to stop";
    EXPECT_TRUE(button(ID_MAKE_M3U).IsEnabled());

    startLongRun();
    EXPECT_TRUE(frame->IsRunning());
    EXPECT_FALSE(button(ID_MAKE_M3U).IsEnabled()) << "only one run at a time";
    EXPECT_TRUE(button(ID_STOP).IsEnabled());
    // The window answers: the directories box takes typing while the run goes.
    auto& dirs = *findNamed<wxTextCtrl>(*frame, "txtDirs");
    input.click(dirs);
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == &dirs; }));
    input.press(WXK_END);
    input.type("x");
    EXPECT_TRUE(waitUntil([&] { return dirs.GetValue().EndsWith("x"); }));
    EXPECT_TRUE(frame->IsRunning()) << "the run ended before the test could see the window answer";

    // The status line counts the files as they are seen, in the folder being read.
    long seen = 0;
    EXPECT_TRUE(waitUntil([&] { return (seen = seenInStatus()) > 0; })) << status();
    EXPECT_TRUE(waitUntil([&] { return seenInStatus() > seen; })) << status();
    EXPECT_GT(findNamed<wxGauge>(*frame, "gauge")->GetValue(), 0);

    input.click(button(ID_STOP));
    EXPECT_TRUE(waitUntil([&] { return status() == "Stopped; the old playlist was kept"; }))
        << status();
    EXPECT_FALSE(frame->IsRunning());
    EXPECT_TRUE(button(ID_MAKE_M3U).IsEnabled());
    EXPECT_FALSE(button(ID_STOP).IsEnabled());
    EXPECT_EQ(findNamed<wxGauge>(*frame, "gauge")->GetValue(), 0);
    expectOldPlaylistKept();
}

// Each way a person closes the window during a run, and where the click goes.
struct CloseWay {
    const char* name;
    std::function<wxPoint(MyMiniFrame&)> where;
};

class RunStopByClosing : public RunStopTest, public testing::WithParamInterface<CloseWay> {};

TEST_P(RunStopByClosing, ClosesTheWindowAtOnceAndKeepsTheOldPlaylist) {
    startLongRun();
    wxWeakRef<MyMiniFrame> watched(frame);
    input.clickAt(GetParam().where(*frame));
    EXPECT_TRUE(waitUntil([&] { return !watched; }, kPromptly)) << "the window stayed open";
    EXPECT_TRUE(testApp().exitRequested());
    expectOldPlaylistKept();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RunStopByClosing,
    testing::Values(CloseWay{"Quit",
                             [](MyMiniFrame& f) {
                                 const wxRect quit = f.FindWindow(ID_QUIT)->GetScreenRect();
                                 return quit.GetPosition() + quit.GetSize() / 2;
                             }},
                    // The close box sits at the right end of the window's own small caption.
                    CloseWay{"CloseBox",
                             [](MyMiniFrame& f) {
                                 const wxRect rect = f.GetScreenRect();
                                 return wxPoint(rect.GetRight() - 7, rect.y + 7);
                             }}),
    [](const testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.name); });

}  // namespace
