/*
 * Builds a small window that edits ten strings, a pattern and a comparison for each of five tag
 * fields. The constructor fills the boxes from the values it is given, and the edits stay in the
 * boxes until OK reads them back and passes them to the handBack callback. Building and reading
 * both loop over kOptionsRows, and the member-pointer tables turn a row's field into its box.
 */
#include "OptionsFrame.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <string_view>
#include <utility>

#include "OptionsRows.h"
#include "WindowFit.h"
#include "WxUtf8.h"

using tunewright::kTagFieldCount;

namespace {

const wxSize kDesignedSize(320, 265);
constexpr int kComboWidth = 60;

// What the boxes mean, shown when the pointer rests on one.
constexpr std::string_view kPatternRule =
    "Regular expressions separated by ';' — each matches at the start of the value; A–Z ignore "
    "case";
constexpr std::string_view kComparisonMeaning =
    "Equals: keep files whose value matches a pattern; Is Not: keep files whose value does not "
    "match one; blank: this field is not tested. A file is kept when any tested field keeps it.";

}  // namespace

// Looked up by index() of a TagField, so the entries must keep the field order: entry 1 is the box
// of Artist, the second row.
const std::array<wxTextCtrl * OptionsFrame::*, kTagFieldCount> OptionsFrame::kPatternBoxes = {
    &OptionsFrame::txtAlbum, &OptionsFrame::txtArtist, &OptionsFrame::txtTitle,
    &OptionsFrame::txtYear, &OptionsFrame::txtGenre};
const std::array<wxComboBox * OptionsFrame::*, kTagFieldCount> OptionsFrame::kComparisonBoxes = {
    &OptionsFrame::cmbComparison, &OptionsFrame::cmbComparison2, &OptionsFrame::cmbComparison3,
    &OptionsFrame::cmbComparison4, &OptionsFrame::cmbComparison5};

OptionsFrame::OptionsFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                           const SearchValues& current, SearchValuesSink handBack,
                           const wxWindow* beside)
    : wxMiniFrame(parent, id, title, wxDefaultPosition, kDesignedSize, kFixedFrameStyle),
      handBack(std::move(handBack)) {
    wxPanel* panel = buildLayout(current);

    // A button's click travels up from the panel to the frame, so binding here by id is enough.
    Bind(wxEVT_BUTTON, &OptionsFrame::OnOK, this, ID_OPTIONS_OK);
    Bind(wxEVT_BUTTON, &OptionsFrame::OnClose, this, ID_OPTIONS_CANCEL);
    showFitted(*this, *panel, kDesignedSize, beside);
    // The window usually opens from a menu; typing then starts in the first box.
    txtAlbum->SetFocus();
}

// Focus follows creation order: the labels, then the five text boxes, the five comparison
// boxes and the buttons. The rows show label, comparison and text box from left to right.
wxPanel* OptionsFrame::buildLayout(const SearchValues& values) {
    auto* panel = new wxPanel(this);

    std::array<wxStaticText*, kTagFieldCount> labels;
    for (const OptionsRow& field : kOptionsRows) {
        // The array starts uninitialised; kOptionsRows has one row for each field, so every slot
        // is set before the sizer loop reads it.
        labels[index(field.field)] = new wxStaticText(panel, wxID_ANY, fromUtf8(field.label));
    }
    for (const OptionsRow& field : kOptionsRows) {
        // patternBox returns a reference to the member pointer, so this assignment is what sets
        // txtAlbum and its siblings.
        patternBox(field.field) =
            new wxTextCtrl(panel, wxID_ANY, patternOf(values, field.field), wxDefaultPosition,
                           wxSize(147, -1), 0, wxDefaultValidator, fromUtf8(field.textBoxName));
        patternBox(field.field)->SetToolTip(fromUtf8(kPatternRule));
    }
    const wxString choices[] = {"", "Equals", "Is Not"};
    for (const OptionsRow& field : kOptionsRows) {
        // Without wxCB_READONLY the box also takes typed text, so OnOK may read a value outside
        // the three choices.
        comparisonBox(field.field) =
            new wxComboBox(panel, ID_COMPARISON, comparisonOf(values, field.field),
                           wxDefaultPosition, wxSize(kComboWidth, -1), 3, choices, wxCB_DROPDOWN,
                           wxDefaultValidator, fromUtf8(field.comparisonBoxName));
        comparisonBox(field.field)->SetToolTip(fromUtf8(kComparisonMeaning));
    }
    auto* ok = new wxButton(panel, ID_OPTIONS_OK, "OK");
    auto* cancel = new wxButton(panel, ID_OPTIONS_CANCEL, "Cancel");

    auto* fields = new wxBoxSizer(wxVERTICAL);
    for (const OptionsRow& field : kOptionsRows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // Each row is a sizer of its own with no shared columns, so the gap makes up for the
        // label's width: 5 after Album, 14 after Title.
        row->Add(labels[index(field.field)], 0, wxRIGHT, field.labelGap);
        row->Add(comparisonBox(field.field), 0, wxRIGHT, 5);
        row->Add(patternBox(field.field));
        fields->Add(row, 0, wxALL, 5);
    }
    fields->Add(0, 20);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The spacer is 90 wide with a border of 5 on either side, so OK starts 100 pixels into its
    // row.
    buttons->Add(90, 0, 0, wxALL, 5);
    buttons->Add(ok);
    buttons->Add(cancel);
    fields->Add(buttons, 0, wxALL, 5);

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(fields, 0, wxALL, 15);
    panel->SetSizer(outer);
    return panel;
}

void OptionsFrame::OnOK(wxCommandEvent&) {
    SearchValues values;
    for (const OptionsRow& field : kOptionsRows) {
        patternOf(values, field.field) = patternBox(field.field)->GetValue();
        comparisonOf(values, field.field) = comparisonBox(field.field)->GetValue();
    }
    handBack(values);
    Close(true);
}

// Closes without calling handBack, so the edits are dropped and the main window keeps its values.
void OptionsFrame::OnClose(wxCommandEvent&) {
    Close(true);
}
