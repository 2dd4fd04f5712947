/*
 * Lays out a read-only text box above a Close button; the box alone holds the status, so text()
 * reads it back from there.
 */
#include "StatusDetails.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

// Room for a few lines of a long path and its reason.
const wxSize kTextSize(420, 110);

}  // namespace

StatusDetails::StatusDetails(wxWindow* parent, const wxString& status)
    : wxDialog(parent, wxID_ANY, "Status", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    box_ = new wxTextCtrl(this, wxID_ANY, status, wxDefaultPosition, kTextSize,
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP, wxDefaultValidator,
                          "details");
    // Proportion 1 gives the box all the extra height when the dialog is enlarged.
    sizer->Add(box_, 1, wxEXPAND | wxALL, 10);
    sizer->Add(new wxButton(this, wxID_CLOSE, "Close"), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
    // wxDialog itself ends on a button with these ids, so Close needs no handler and Escape acts
    // as a click on it.
    SetEscapeId(wxID_CLOSE);
    SetAffirmativeId(wxID_CLOSE);
    SetSizerAndFit(sizer);
    CentreOnParent();
    box_->SetFocus();
}

wxString StatusDetails::text() const {
    return box_->GetValue();
}
