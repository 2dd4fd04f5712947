// Sizing a fixed-size window so that its content is never clipped.
#pragma once

#include <wx/toplevel.h>

// The style of both windows: a fixed size, and no full repaint when that size changes.
inline constexpr long kFixedFrameStyle =
    (wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER) | wxNO_FULL_REPAINT_ON_RESIZE;

// Sets the window to `designed` (outer size), then grows its client area where `content` needs
// more room for every control to show at its natural size. The caption, menu bar and status bar
// take a different share on each theme, so the designed size alone can clip the content.
void fitDesignedSize(wxTopLevelWindow& window, wxWindow& content, const wxSize& designed);
