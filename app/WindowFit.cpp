#include "WindowFit.h"

#include <wx/toplevel.h>

#include <algorithm>

void fitDesignedSize(wxTopLevelWindow& window, wxWindow& content, const wxSize& designed) {
    window.SetSize(designed);
    const wxSize have = window.GetClientSize();
    const wxSize need = content.GetBestSize();
    if (need.x > have.x || need.y > have.y) {
        window.SetClientSize(std::max(have.x, need.x), std::max(have.y, need.y));
    }
}
