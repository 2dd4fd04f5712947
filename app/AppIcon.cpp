#include "AppIcon.h"

#include <wx/filename.h>
#include <wx/imagbmp.h>
#include <wx/image.h>
#include <wx/log.h>

wxIconBundle loadIcon(const wxString& path) {
    if (!wxFileName::IsFileReadable(path)) {
        return {};
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) {
        wxImage::AddHandler(new wxICOHandler);
    }
    // A damaged file makes the loader log errors, which the GUI would show as a modal box.
    wxLogNull quiet;
    return wxIconBundle(path, wxBITMAP_TYPE_ICO);
}
