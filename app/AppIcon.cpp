#include "AppIcon.h"

#include <wx/filename.h>
#include <wx/log.h>

wxIcon loadIcon(const wxString& path) {
    if (!wxFileName::IsFileReadable(path)) {
        return {};
    }
    // A damaged file makes the loader log errors, which the GUI would show as a modal box.
    wxLogNull quiet;
    wxIcon icon;
    if (!icon.LoadFile(path, wxBITMAP_TYPE_ICO)) {
        return {};
    }
    return icon;
}
