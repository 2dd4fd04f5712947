#include "AppIcon.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/imagbmp.h>
#include <wx/image.h>
#include <wx/log.h>

IconSources programIconSources() {
    return {kIconFile, TUNEWRIGHT_INSTALLED_ICON, "tunewright"};
}

wxIconBundle loadIcon(const wxString& path) {
    if (path.empty() || !wxFileName::IsFileReadable(path)) {
        return {};
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) {
        wxImage::AddHandler(new wxICOHandler);
    }
    // A damaged file makes the loader log errors, which the GUI would show as a modal box.
    wxLogNull quiet;
    return wxIconBundle(path, wxBITMAP_TYPE_ICO);
}

wxIconBundle loadThemeIcon(const wxString& name) {
    wxIconBundle icons;
    if (name.empty()) {
        return icons;
    }
    // One size at a time: a whole bundle from the theme may hold a scalable image, which the
    // bundle takes as an invalid icon.
    wxLogNull quiet;
    for (const int size : {16, 32, 48}) {
        const wxIcon icon = wxArtProvider::GetIcon(name, wxART_FRAME_ICON, wxSize(size, size));
        if (icon.IsOk()) {
            icons.AddIcon(icon);
        }
    }
    return icons;
}

wxIconBundle findWindowIcons(const IconSources& sources) {
    for (const wxString& file : {sources.workingDirFile, sources.installedFile}) {
        wxIconBundle icons = loadIcon(file);
        if (!icons.IsEmpty()) {
            return icons;
        }
    }
    return loadThemeIcon(sources.themeName);
}
