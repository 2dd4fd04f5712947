#include "WindowFit.h"

#include <algorithm>

#include "WindowPlace.h"

namespace {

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

// Gives the window the designed outer size in each direction where the content fits in it, and
// the content's size where it does not, in one step: a box sizer laid out in less room than its
// rows need squeezes them below their height.
void fit(wxTopLevelWindow& window, wxWindow& content, const wxSize& designed) {
    const wxSize decoration = window.GetSize() - window.GetClientSize();
    const wxSize need = content.GetBestSize();
    const wxSize client(std::max(designed.x - decoration.x, need.x),
                        std::max(designed.y - decoration.y, need.y));
    if (window.GetClientSize() != client) window.SetClientSize(client);
    window.SetMinClientSize(need);
    content.Layout();
}

}  // namespace

void showFitted(wxTopLevelWindow& window, wxWindow& content, const wxSize& designed,
                const wxWindow* beside) {
    growToNatural(content);
    fit(window, content, designed);
    if (beside) placeBeside(window, *beside);
    window.Show();
    fit(window, content, designed);
}
