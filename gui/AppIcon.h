// The program's window icon.
#pragma once

#include <wx/iconbndl.h>
#include <wx/string.h>

// The ICO file the program reads from its working directory at start-up.
inline constexpr char kIconFile[] = "audio-x-generic.ico";

// Where the window icon is looked for, in this order; an empty entry is passed over.
struct IconSources {
    // The ICO in the working directory (a relative path).
    wxString workingDirFile;
    // The ICO installed with the program.
    wxString installedFile;
    // The icon of the desktop's icon theme that the menu entry names.
    wxString themeName;
};

// The program's own sources: kIconFile, the ICO under the install prefix the build was
// configured for, and the theme icon "tunewright" (found where an install went to another
// prefix, e.g. ~/.local).
IconSources programIconSources();

// Loads every size held in the ICO file at `path`, so that the desktop can show the one it
// needs unscaled. A missing or unreadable file gives an empty bundle and no message.
wxIconBundle loadIcon(const wxString& path);

// The 16, 32 and 48 px images of the icon theme's icon `name`, as far as the theme has it; an
// empty bundle and no message when it has none.
wxIconBundle loadThemeIcon(const wxString& name);

// The icons of the first source that gives any; an empty bundle, and no message, when none
// does: the window then runs without an icon.
wxIconBundle findWindowIcons(const IconSources& sources);
