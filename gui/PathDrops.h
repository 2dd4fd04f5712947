// Paths dragged from a file manager onto the main window's boxes.
#pragma once

#include <wx/dnd.h>

class wxTextCtrl;

// Folders dropped on the directories box are added to it as "Browse" adds one: after a ';' when
// it holds text. Files that are not folders are passed over.
class FolderDrop : public wxFileDropTarget {
  public:
    explicit FolderDrop(wxTextCtrl& box) : box_(box) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

  private:
    wxTextCtrl& box_;
};

// One file dropped on the output box becomes the output path, as if typed. A folder, or more than
// one path, is refused.
class OutputDrop : public wxFileDropTarget {
  public:
    explicit OutputDrop(wxTextCtrl& box) : box_(box) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

  private:
    wxTextCtrl& box_;
};
