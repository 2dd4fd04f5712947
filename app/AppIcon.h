// The program's window icon.
#pragma once

#include <wx/icon.h>
#include <wx/string.h>

// The ICO file the program reads from its working directory at start-up.
inline constexpr char kIconFile[] = "audio-x-generic.ico";

// Loads the ICO file at `path`. A missing or unreadable file gives an invalid icon and no
// message: the window then runs without an icon.
wxIcon loadIcon(const wxString& path);
