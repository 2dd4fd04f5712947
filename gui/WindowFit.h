// Showing a fixed-size window so that its content is never clipped.
#pragma once

#include <wx/toplevel.h>

// The style of the options window: a fixed size, and no full repaint when that size changes.
inline constexpr long kFixedFrameStyle =
    (wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER) | wxNO_FULL_REPAINT_ON_RESIZE;
// The main window's: its fields grow with it, for long paths.
inline constexpr long kResizableFrameStyle = wxDEFAULT_FRAME_STYLE | wxNO_FULL_REPAINT_ON_RESIZE;

// Shows the window at its designed outer size where its content fits, and larger where it does
// not. Controls given a size of their own grow to their natural size where that is larger. The
// theme decides the caption, menu bar, status bar and control sizes, so the designed size alone
// can clip the content. The window gets its size before it is shown: a window manager maps it at
// the size it has then and honours a later resize only after GTK has laid it out once.
// The window cannot be made smaller than its content needs. Given `beside`, it opens beside that
// window (placeBeside).
void showFitted(wxTopLevelWindow& window, wxWindow& content, const wxSize& designed,
                const wxWindow* beside = nullptr);
