/*
 * Builds four candidate positions from the window's current size and takes the first that lies
 * wholly inside the display's client area.
 */
#include "WindowPlace.h"

#include <wx/display.h>

#include <array>

namespace {

constexpr int kGap = 8;

}  // namespace

void placeBeside(wxTopLevelWindow& window, const wxWindow& anchor) {
    const wxRect by = anchor.GetScreenRect();
    const wxSize size = window.GetSize();
    const int display = wxDisplay::GetFromWindow(&anchor);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    // GetRight() is the last pixel inside, hence the 1: an anchor at x 100, 300 wide, ends at 399,
    // so the window starts at 408.
    const std::array<wxPoint, 4> places = {
        wxPoint(by.GetRight() + 1 + kGap, by.y), wxPoint(by.x - kGap - size.x, by.y),
        wxPoint(by.x, by.GetBottom() + 1 + kGap), wxPoint(by.x, by.y - kGap - size.y)};
    for (const wxPoint& place : places) {
        if (screen.Contains(wxRect(place, size))) {
            window.Move(place);
            return;
        }
    }
    window.Move(by.GetPosition() + (by.GetSize() - size) / 2);
}
