/*
 * Lets the user edit the five tag patterns and their comparisons and hands them to the main window
 * on OK. The constructor fetches the current values, and buildLayout fills the controls with them
 * and stores the pointers that OnOK reads later. Labels, controls, members and the SetSearchValues
 * arguments all follow the row order of kRows, so a change to that order has to be made in each of
 * them.
 */
#include "OptionsFrame.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

#include "MyMiniFrame.h"
#include "WindowFit.h"

namespace {

const wxSize kDesignedSize(320, 265);
constexpr int kComboWidth = 60;

struct FieldRow {
    const char* label;
    // Gap in pixels before the comparison box. Each row has a sizer of its own, so nothing else
    // lines up the columns across rows.
    int borderAfterLabel;
    const char* textName;
    const char* comboName;
};
constexpr std::array<FieldRow, 5> kRows{{
    {"Album", 5, "txtAlbum", "cmbComparison"},
    {"Artist", 8, "txtArtist", "cmbComparison2"},
    {"Title", 14, "txtTitle", "cmbComparison3"},
    {"Year", 11, "txtYear", "cmbComparison4"},
    {"Genre", 5, "txtGenre", "cmbComparison5"},
}};

}  // namespace

OptionsFrame::OptionsFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                           MyMiniFrame& mainWindow)
    : wxMiniFrame(parent, id, title, wxDefaultPosition, kDesignedSize, kFixedFrameStyle),
      mainWindow(&mainWindow) {
    wxPanel* panel = buildLayout(mainWindow.GetSearchValues());

    // Button clicks are command events, which travel up from the button through the panel, so the
    // frame can handle them.
    Bind(wxEVT_BUTTON, &OptionsFrame::OnOK, this, ID_OPTIONS_OK);
    Bind(wxEVT_BUTTON, &OptionsFrame::OnClose, this, ID_OPTIONS_CANCEL);
    // Fitting measures the panel's controls, so it has to follow buildLayout.
    showFitted(*this, *panel, kDesignedSize);
    // The window usually opens from a menu; typing then starts in the first box.
    txtAlbum->SetFocus();
}

// Focus follows creation order: the labels, then the five text boxes, the five comparison
// boxes and the buttons. The rows show label, comparison and text box from left to right.
wxPanel* OptionsFrame::buildLayout(const SearchValues& values) {
    auto* panel = new wxPanel(this);

    std::array<wxStaticText*, kFields> labels;
    for (int i = 0; i < kFields; ++i) {
        labels[i] = new wxStaticText(panel, wxID_ANY, kRows[i].label);
    }
    std::array<wxTextCtrl*, kFields> texts;
    for (int i = 0; i < kFields; ++i) {
        texts[i] = new wxTextCtrl(panel, wxID_ANY, values[i], wxDefaultPosition, wxSize(147, -1), 0,
                                  wxDefaultValidator, kRows[i].textName);
    }
    const wxString choices[] = {"", "Equals", "Is Not"};
    std::array<wxComboBox*, kFields> combos;
    for (int i = 0; i < kFields; ++i) {
        // The comparisons come after the patterns in the values: with five fields, Year (i = 3)
        // reads values[8]. The box is not read-only, so OnOK may pass on typed text that is not
        // among the choices. The literal 3 is the length of choices and must change with it.
        combos[i] = new wxComboBox(panel, ID_COMPARISON, values[kFields + i], wxDefaultPosition,
                                   wxSize(kComboWidth, -1), 3, choices, wxCB_DROPDOWN,
                                   wxDefaultValidator, kRows[i].comboName);
    }
    auto* ok = new wxButton(panel, ID_OPTIONS_OK, "OK");
    auto* cancel = new wxButton(panel, ID_OPTIONS_CANCEL, "Cancel");

    auto* fields = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < kFields; ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(labels[i], 0, wxRIGHT, kRows[i].borderAfterLabel);
        row->Add(combos[i], 0, wxRIGHT, 5);
        row->Add(texts[i]);
        fields->Add(row, 0, wxALL, 5);
    }
    fields->Add(0, 20);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // An empty item 90 pixels wide moves the buttons to the right.
    buttons->Add(90, 0, 0, wxALL, 5);
    buttons->Add(ok);
    buttons->Add(cancel);
    fields->Add(buttons, 0, wxALL, 5);

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(fields, 0, wxALL, 15);
    // The panel takes ownership of outer and, through it, of the nested sizers; the controls
    // belong to the panel as child windows.
    panel->SetSizer(outer);

    txtAlbum = texts[0];
    txtArtist = texts[1];
    txtTitle = texts[2];
    txtYear = texts[3];
    txtGenre = texts[4];
    cmbComparison = combos[0];
    cmbComparison2 = combos[1];
    cmbComparison3 = combos[2];
    cmbComparison4 = combos[3];
    cmbComparison5 = combos[4];
    return panel;
}

// When mainWindow gives null, the values are dropped and the window still closes.
void OptionsFrame::OnOK(wxCommandEvent&) {
    if (MyMiniFrame* main = mainWindow.get()) {
        main->SetSearchValues(txtAlbum->GetValue(), txtArtist->GetValue(), txtTitle->GetValue(),
                              txtYear->GetValue(), txtGenre->GetValue(), cmbComparison->GetValue(),
                              cmbComparison2->GetValue(), cmbComparison3->GetValue(),
                              cmbComparison4->GetValue(), cmbComparison5->GetValue());
    }
    // Passing true denies a close handler its veto.
    Close(true);
}

// Closes without calling SetSearchValues, so the edits are discarded.
void OptionsFrame::OnClose(wxCommandEvent&) {
    Close(true);
}
