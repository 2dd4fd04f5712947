// The program's window icon.
#pragma once

#include <wx/iconbndl.h>
#include <wx/string.h>

// The ICO file the program reads from its working directory at start-up.
inline constexpr char kIconFile[] = "audio-x-generic.ico";

// Loads every size held in the ICO file at `path`, so that the desktop can show the one it
// needs unscaled. A missing or unreadable file gives an empty bundle and no message: the
// window then runs without an icon.
wxIconBundle loadIcon(const wxString& path);
