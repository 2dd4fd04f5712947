// Every window shows every control whole: nothing clipped by the window's edge or squeezed
// below its natural size, nothing overlapping, and no window bigger than it needs to be.
#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/panel.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GuiDriver.h"
#include "MyMiniFrame.h"
#include "OptionsFrame.h"

namespace {

wxString describe(const wxWindow& control) {
    return control.GetClassInfo()->GetClassName() + wxString(" '") + control.GetLabel() + "' (" +
           control.GetName() + ")";
}

// Checks the controls inside `parent`, and those inside composite controls, recursively.
void expectControlsShownWhole(const wxWindow& parent) {
    const wxRect area(parent.GetClientSize());
    std::vector<const wxWindow*> shown;
    for (const wxWindow* control : parent.GetChildren()) {
        if (!control->IsShown()) continue;
        const wxRect rect = control->GetRect();
        const wxSize natural = control->GetBestSize();
        EXPECT_TRUE(area.Contains(rect)) << describe(*control) << " is cut off by its parent";
        EXPECT_GE(rect.width, natural.x) << describe(*control) << " is narrower than it needs";
        EXPECT_GE(rect.height, natural.y) << describe(*control) << " is lower than it needs";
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
    SqueezedLayouts() { wxEvtHandler::AddFilter(this); }
    ~SqueezedLayouts() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        auto* panel = dynamic_cast<wxPanel*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_SIZE && panel) {
            const wxSize room = static_cast<wxSizeEvent&>(event).GetSize();
            const wxSize need = panel->GetBestSize();
            if (room.x < need.x || room.y < need.y) {
                const wxString layout = wxGetTopLevelParent(panel)->GetLabel() +
                                        wxString::Format(": %dx%d for content of %dx%d", room.x,
                                                         room.y, need.x, need.y);
                seen.push_back(layout.utf8_string());
            }
        }
        return Event_Skip;
    }

    std::vector<std::string> seen;
};

class WindowLayoutTest : public testing::Test {
  protected:
    void SetUp() override { frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright"); }
    void TearDown() override { closeAllWindows(); }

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
    frame->SetSearchValues("", "", "", "", "", "Is Not", "Equals", "Is Not", "Equals", "Is Not");
    auto* options = new OptionsFrame(nullptr, wxID_ANY, "Advanced Options",
                                     frame->GetSearchValues(), frame->searchValuesSink());
    ASSERT_TRUE(activate(*options));
    const wxPanel& panel = panelOf(*options);
    expectFitted(*options, panel, wxSize(320, 265));
    expectControlsShownWhole(panel);
}

TEST_F(WindowLayoutTest, NoWindowIsLaidOutInLessRoomThanItsContentNeeds) {
    ASSERT_TRUE(activate(*frame));
    auto* options = new OptionsFrame(nullptr, wxID_ANY, "Advanced Options",
                                     frame->GetSearchValues(), frame->searchValuesSink());
    ASSERT_TRUE(activate(*options));
    runEventsFor(100ms);
    EXPECT_EQ(squeezed.seen, std::vector<std::string>{});
}

}  // namespace
