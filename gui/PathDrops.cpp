#include "PathDrops.h"

#include <sys/stat.h>
#include <wx/textctrl.h>

#include "WxUtf8.h"

namespace {

// Asked of the kernel, which follows a link to a folder as a file manager shows it.
bool isFolder(const wxString& path) {
    struct stat info {};
    return ::stat(toUtf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool FolderDrop::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) {
    wxString directories = box_.GetValue();
    bool added = false;
    for (const wxString& path : paths) {
        if (!isFolder(path)) continue;
        directories = directories.empty() ? path : directories + ";" + path;
        added = true;
    }
    if (added) box_.ChangeValue(directories);
    return added;
}

bool OutputDrop::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) {
    if (paths.size() != 1 || isFolder(paths[0])) return false;
    box_.SetValue(paths[0]);  // a text event: the window takes it as the output path
    return true;
}
