#include "AboutInfo.h"

#include "Version.h"

// The project has no web site of its own: the box names none rather than an address that leads
// nowhere, and points to the manual instead.
wxAboutDialogInfo makeAboutInfo() {
    wxAboutDialogInfo info;
    info.SetName("Tunewright");
    info.SetVersion(tunewright::kVersion);
    info.SetDescription(
        "Writes M3U playlists of music folders, optionally filtered by ID3 tags.\n"
        "The manual: man tunewright");
    info.SetCopyright("(C) 2026 The Tunewright developers");
    return info;
}
