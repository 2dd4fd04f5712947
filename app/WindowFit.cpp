/*
 * Shows a window at its designed size and enlarges it where the content needs more room. Controls
 * get their minimum sizes raised first, because the content's best size, which the client area is
 * compared with, is worked out from them.
 */
#include "WindowFit.h"

#include <algorithm>

namespace {

// An unset dimension stays unset, leaving the control's natural size in force.
int atLeast(int designed, int natural) {
    return designed == wxDefaultCoord ? wxDefaultCoord : std::max(designed, natural);
}

// A control with a designed width or height keeps it unless its natural size is larger.
void growToNatural(wxWindow& content) {
    for (wxWindow* control : content.GetChildren()) {
        const wxSize designed = control->GetMinSize();
        if (designed == wxDefaultSize) continue;
        control->InvalidateBestSize();
        const wxSize natural = control->GetBestSize();
        control->SetMinSize(wxSize(atLeast(designed.x, natural.x), atLeast(designed.y, natural.y)));
    }
    content.InvalidateBestSize();
}

}  // namespace

void showFitted(wxTopLevelWindow& window, wxWindow& content, const wxSize& designed) {
    window.Show();
    growToNatural(content);
    window.SetSize(designed);
    const wxSize have = window.GetClientSize();
    const wxSize need = content.GetBestSize();
    // Each dimension grows alone: having 310x230 and needing 340x200 gives 340x230.
    if (need.x > have.x || need.y > have.y) {
        window.SetClientSize(std::max(have.x, need.x), std::max(have.y, need.y));
    }
    content.Layout();
}
