// Every window shows every control whole: nothing clipped by the window's edge or squeezed
// below its natural size, nothing overlapping, and no window bigger than it needs to be.
#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/filepicker.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "DialogHook.h"
#include "GuiDriver.h"
#include "MyMiniFrame.h"
#include "OptionsFrame.h"
#include "PlaylistFrame.h"
#include "StatusDetails.h"
#include "TempDir.h"

// The status details: records what it showed and where, and closes.
template <>
class wxExpectModal<StatusDetails> : public wxExpectModalBase<StatusDetails> {
  public:
    // Filled in by OnInvoked and owned by the test. It has to outlive the expectation, which holds
    // only a pointer to it.
    struct Seen {
        int count = 0;
        wxString text;
        wxRect rect;
        wxWindow* parent = nullptr;
    };
    explicit wxExpectModal(Seen& seen) : seen_(&seen) {}

  protected:
    int OnInvoked(StatusDetails* dialog) const override {
        // OnInvoked is const, so what it learns goes out through the pointer. The text and the
        // rectangle are copied here, while the dialog is sure to exist.
        ++seen_->count;
        seen_->text = dialog->text();
        seen_->rect = dialog->GetRect();
        seen_->parent = dialog->GetParent();
        return wxID_CLOSE;
    }

  private:
    Seen* seen_;
};

namespace {

using tunewright::test::TempDir;

// Names a control in a failure message by class, label and window name, since many controls have
// an empty label.
wxString describe(const wxWindow& control) {
    return control.GetClassInfo()->GetClassName() + wxString(" '") + control.GetLabel() + "' (" +
           control.GetName() + ")";
}

// Checks the controls inside `parent`, and those inside composite controls, recursively.
void expectControlsShownWhole(const wxWindow& parent) {
    // A child's rectangle is relative to its parent's client area, so the area to stay inside
    // starts at (0, 0).
    const wxRect area(parent.GetClientSize());
    std::vector<const wxWindow*> shown;
    for (const wxWindow* control : parent.GetChildren()) {
        // A hidden control takes no room on the display, so neither it nor anything inside it is
        // checked.
        if (!control->IsShown()) continue;
        const wxRect rect = control->GetRect();
        const wxSize natural = control->GetBestSize();
        EXPECT_TRUE(area.Contains(rect)) << describe(*control) << " is cut off by its parent";
        // A control may be larger than its best size, as sizers stretch some of them; only a
        // smaller one fails.
        EXPECT_GE(rect.width, natural.x) << describe(*control) << " is narrower than it needs";
        EXPECT_GE(rect.height, natural.y) << describe(*control) << " is lower than it needs";
        // Each control is compared with the visible siblings before it, which covers every pair
        // once. Rectangles that merely touch do not intersect.
        for (const wxWindow* other : shown) {
            EXPECT_FALSE(rect.Intersects(other->GetRect()))
                << describe(*control) << " overlaps " << describe(*other);
        }
        shown.push_back(control);
        expectControlsShownWhole(*control);
    }
}

// The window keeps its designed outer size in each direction where the content fits, and is
// exactly as large as the content needs in a direction where it does not.
void expectFitted(const wxTopLevelWindow& window, const wxWindow& panel, wxSize designed) {
    // What the window spends outside its client area. With a designed size of 350x190 and a
    // decoration of 0x50, the client area would be 350x140; content that needs 340x160 makes the
    // expected client area 350x160, wider than needed but exactly as high.
    const wxSize decoration = window.GetSize() - window.GetClientSize();
    const wxSize clientAtDesigned = designed - decoration;
    const wxSize need = panel.GetBestSize();
    const wxSize expectedClient(std::max(clientAtDesigned.x, need.x),
                                std::max(clientAtDesigned.y, need.y));
    EXPECT_EQ(window.GetClientSize(), expectedClient);
    EXPECT_EQ(panel.GetSize(), window.GetClientSize()) << "the panel fills the window";
}

// Records every layout of a window's panel in less room than its content needs. A box sizer
// squeezes its rows then, and GTK warns about a control given less height than its theme needs.
class SqueezedLayouts : public wxEventFilter {
  public:
    // wx calls a registered filter for the events it processes and does not own it, so the
    // destructor has to take it out again before the object goes.
    SqueezedLayouts() { wxEvtHandler::AddFilter(this); }
    ~SqueezedLayouts() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        // Gives null for an event without an object or from another kind of window, and such
        // events pass by unrecorded.
        auto* panel = dynamic_cast<wxPanel*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_SIZE && panel) {
            const wxSize room = static_cast<wxSizeEvent&>(event).GetSize();
            const wxSize need = panel->GetBestSize();
            // Too little room in one direction is enough: 400x100 for content of 340x160 is
            // recorded although the width suffices.
            if (room.x < need.x || room.y < need.y) {
                const wxString layout = wxGetTopLevelParent(panel)->GetLabel() +
                                        wxString::Format(": %dx%d for content of %dx%d", room.x,
                                                         room.y, need.x, need.y);
                seen.push_back(layout.utf8_string());
            }
        }
        // Lets the event go on to its normal handlers; the filter only watches, and the layout
        // happens as it would without it.
        return Event_Skip;
    }

    // One line for each squeezed layout, such as "Tunewright: 300x90 for content of 340x160".
    // Tests compare the list with an empty one, so a failure prints these lines.
    std::vector<std::string> seen;
};

// Opens a main window for each test and closes all windows after it. The filter is a member, so it
// is in place before SetUp builds the frame and is removed only after TearDown has closed the
// windows.
class WindowLayoutTest : public testing::Test {
  protected:
    void SetUp() override { frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright"); }
    void TearDown() override { closeAllWindows(); }

    // Relies on the panel being the window's first child. The cast is to a reference, so another
    // kind of child throws std::bad_cast instead of giving null.
    static const wxPanel& panelOf(const wxWindow& window) {
        return dynamic_cast<const wxPanel&>(*window.GetChildren().front());
    }

    SqueezedLayouts squeezed;  // from before the first window is built
    MyMiniFrame* frame = nullptr;
};

TEST_F(WindowLayoutTest, MainWindowShowsEveryControlWhole) {
    ASSERT_TRUE(activate(*frame));
    const wxPanel& panel = panelOf(*frame);
    expectFitted(*frame, panel, wxSize(350, 190));
    expectControlsShownWhole(panel);
    expectControlsShownWhole(*frame->GetStatusBar());
}

TEST_F(WindowLayoutTest, OptionsWindowShowsEveryControlWhole) {
    // Has to come before the options window is made, which is handed what GetSearchValues returns
    // at that moment.
    frame->SetSearchValues("", "", "", "", "", "Is Not", "Equals", "Is Not", "Equals", "Is Not");
    auto* options = new OptionsFrame(nullptr, wxID_ANY, "Advanced Options",
                                     frame->GetSearchValues(), frame->searchValuesSink());
    ASSERT_TRUE(activate(*options));
    const wxPanel& panel = panelOf(*options);
    expectFitted(*options, panel, wxSize(320, 265));
    expectControlsShownWhole(panel);
}

TEST_F(WindowLayoutTest, PlaylistWindowShowsEveryControlWhole) {
    ASSERT_TRUE(activate(*frame));
    // Opened with empty choices and a callback that ignores the result, as only the layout matters
    // here.
    auto* playlist = new PlaylistFrame(
        {}, [](const PlaylistChoices&) {}, frame);
    ASSERT_TRUE(activate(*playlist));
    const wxPanel& panel = panelOf(*playlist);
    expectFitted(*playlist, panel, wxSize(360, 420));
    expectControlsShownWhole(panel);
    EXPECT_EQ(squeezed.seen, std::vector<std::string>{});
}

TEST_F(WindowLayoutTest, NoWindowIsLaidOutInLessRoomThanItsContentNeeds) {
    ASSERT_TRUE(activate(*frame));
    auto* options = new OptionsFrame(nullptr, wxID_ANY, "Advanced Options",
                                     frame->GetSearchValues(), frame->searchValuesSink());
    ASSERT_TRUE(activate(*options));
    // Layouts can follow after the window has become active; this gives them time to reach the
    // filter before the list is read.
    runEventsFor(100ms);
    EXPECT_EQ(squeezed.seen, std::vector<std::string>{});
}

// A path of 60 characters shows whole in each path box when the window opens.
TEST_F(WindowLayoutTest, MainWindowOpensWideEnoughForASixtyCharacterPath) {
    ASSERT_TRUE(activate(*frame));
    const wxString path = "/home/me/Music/Various Artists/Best of the Year 2024/ode.mp3";
    // Guards the sample itself, so that an edited path cannot quietly weaken the test.
    ASSERT_EQ(path.size(), 60u);
    for (wxTextCtrl* box : {findNamed<wxTextCtrl>(*frame, "txtDirs"),
                            findNamed<wxFilePickerCtrl>(*frame, "fbb")->GetTextCtrl()}) {
        // The text's extent in the box's own font, enlarged by what the control adds around its
        // text, is the width the box has to reach.
        EXPECT_GE(box->GetSize().x, box->GetSizeFromTextSize(box->GetTextExtent(path)).x)
            << box->GetName() << " is too narrow for " << path;
    }
}

// Takes one window through three sizes in turn, so each layout starts from the one before it and
// the last step shows that the opening layout comes back.
TEST_F(WindowLayoutTest, MainWindowResizedKeepsItsFieldsUsable) {
    ASSERT_TRUE(activate(*frame));
    const wxPanel& panel = panelOf(*frame);
    auto* dirs = findNamed<wxTextCtrl>(*frame, "txtDirs");
    auto* file = findNamed<wxFilePickerCtrl>(*frame, "fbb")->GetTextCtrl();
    const wxSize opened = frame->GetSize();
    const int dirsWidth = dirs->GetSize().x;
    const int fileWidth = file->GetSize().x;

    const struct {
        wxSize asked;
        const char* what;
    } sizes[] = {{opened + wxSize(300, 80), "wider and taller"},
                 {wxSize(200, 100), "smaller than it opened"},
                 {opened, "as it opened"}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.what);
        frame->SetSize(size.asked);
        // A size below the window's minimum is raised to it in each direction by itself. For
        // 200x100 asked and a minimum of 350x190, the window should end at 350x190.
        const wxSize expected(std::max(size.asked.x, frame->GetMinSize().x),
                              std::max(size.asked.y, frame->GetMinSize().y));
        EXPECT_TRUE(waitUntil([&] { return frame->GetSize() == expected; }))
            << frame->GetSize().x << "x" << frame->GetSize().y;
        // The frame can report its new size before its children are laid out, so their events are
        // let through first.
        runEventsFor(100ms);
        expectControlsShownWhole(panel);
        expectControlsShownWhole(*frame->GetStatusBar());
        // The path boxes take the width the window gains, and keep what they had at the start.
        const int gained = frame->GetSize().x - opened.x;
        // A window opened 350 wide and now 650 wide has gained 300, and both boxes must be 300
        // wider than at the start. The gain is measured from the real size, not the one asked for.
        EXPECT_EQ(dirs->GetSize().x, dirsWidth + gained);
        EXPECT_EQ(file->GetSize().x, fileWidth + gained);
    }
    EXPECT_EQ(squeezed.seen, std::vector<std::string>{});
}

TEST_F(WindowLayoutTest, OptionsOpenBesideTheMainWindow) {
    ASSERT_TRUE(activate(*frame));
    // Sends the menu command straight to the frame, which handles it before the call returns, so
    // the options window can be looked up at once.
    wxCommandEvent choose(wxEVT_MENU, ID_OPTIONS);
    frame->ProcessWindowEvent(choose);
    const std::vector<OptionsFrame*> options = openWindows<OptionsFrame>();
    ASSERT_EQ(options.size(), 1u);
    ASSERT_TRUE(activate(*options.front()));
    EXPECT_FALSE(options.front()->GetScreenRect().Intersects(frame->GetScreenRect()))
        << "the options window covers the main window";
}

TEST_F(WindowLayoutTest, ALongStatusIsShownWholeInDetailsCentredOnTheWindow) {
    ASSERT_TRUE(activate(*frame));
    TempDir dir;
    const std::string out =
        dir.path("Playlists for the long drive north/Collected in the winter of the year/all.m3u");
    frame->SetSize(frame->GetMinSize());  // a status line too short for the whole text
    // The source folder exists, while the folders of the playlist's path were never made. The run
    // therefore fails on writing and gives a long message with a known text.
    findNamed<wxTextCtrl>(*frame, "txtDirs")->SetValue(dir.root());
    findNamed<wxFilePickerCtrl>(*frame, "fbb")->GetTextCtrl()->SetValue(out);
    wxWindow& details = *frame->FindWindow(ID_DETAILS);
    EXPECT_FALSE(details.IsEnabled()) << "nothing to detail before a run";

    UserInput input;
    input.click(*frame->FindWindow(ID_MAKE_M3U));
    const wxString whole = "Cannot write " + out + ": No such file or directory";
    ASSERT_TRUE(waitUntil([&] { return frame->GetStatusBar()->GetStatusText() == whole; }));
    // Shows that the status line really cuts the text, since otherwise the details would add
    // nothing to what is already visible.
    EXPECT_TRUE(waitUntil([&] { return frame->GetStatusBar()->GetField(0).IsEllipsized(); }));
    ASSERT_TRUE(details.IsEnabled());

    // Reached from the keyboard: the focus on the button, then Space.
    details.SetFocus();
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == &details; }));
    wxExpectModal<StatusDetails>::Seen seen;
    // The waiting is part of the action because the key press is handled by the event loop: the
    // expectation must still be in place when the dialog opens.
    const auto pressSpace = [&] {
        input.press(WXK_SPACE);
        EXPECT_TRUE(waitUntil([&] { return seen.count == 1; })) << "no details shown";
    };
    wxTEST_DIALOG(pressSpace(), wxExpectModal<StatusDetails>(seen));
    EXPECT_EQ(seen.text, whole);
    EXPECT_EQ(seen.parent, frame);
    // Both centres are halved as whole numbers, so an exact match cannot be asked for. A dialog
    // 201 wide centred on a window 350 wide starts at 74 and has its middle at 174, while the
    // window's is at 175.
    const wxPoint middle = frame->GetRect().GetPosition() + frame->GetSize() / 2;
    const wxPoint shown = seen.rect.GetPosition() + seen.rect.GetSize() / 2;
    EXPECT_LE(std::abs(middle.x - shown.x), 1);
    EXPECT_LE(std::abs(middle.y - shown.y), 1);
}

}  // namespace
