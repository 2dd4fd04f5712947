// Where a window opened from another goes: beside it, so that it covers none of its fields.
#pragma once

#include <wx/toplevel.h>

// Moves `window` to the right of `anchor` on the display that shows `anchor`, else to its left,
// below or above it, whichever fits first; centred on `anchor` where none does. Call it once the
// window has its size and before it is shown.
void placeBeside(wxTopLevelWindow& window, const wxWindow& anchor);
