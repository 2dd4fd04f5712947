// Every window shows every control whole: nothing clipped by the window's edge or squeezed
// below its natural size, nothing overlapping, and no window bigger than it needs to be.
#include <gtest/gtest.h>
#include <wx/panel.h>

#include <algorithm>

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

class WindowLayoutTest : public testing::Test {
  protected:
    void SetUp() override { frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright"); }
    void TearDown() override { closeAllWindows(); }

    static const wxPanel& panelOf(const wxWindow& window) {
        return dynamic_cast<const wxPanel&>(*window.GetChildren().front());
    }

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
    auto* options = new OptionsFrame(nullptr, wxID_ANY, "Advanced Options", *frame);
    ASSERT_TRUE(activate(*options));
    const wxPanel& panel = panelOf(*options);
    expectFitted(*options, panel, wxSize(320, 265));
    expectControlsShownWhole(panel);
}

}  // namespace
