// The whole status line in a box of its own, for a text too long for the line: it wraps, and
// it can be read, selected and copied from the keyboard.
#pragma once

#include <wx/dialog.h>

class StatusDetails : public wxDialog {
  public:
    // Centred on `parent`.
    StatusDetails(wxWindow* parent, const wxString& status);
    // The text shown.
    wxString text() const;

  private:
    class wxTextCtrl* box_ = nullptr;
};
