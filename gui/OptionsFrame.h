// The "Advanced Options" window: the five tag tests, copied from the main window when it opens
// and handed back by its "OK".
#pragma once

#include <wx/minifram.h>

#include <array>

#include "SearchValues.h"

class wxComboBox;
class wxPanel;
class wxTextCtrl;

// Control ids of the options window. The five comparison boxes share one id.
enum OptionsWindowId : int {
    ID_OPTIONS_OK = 98,
    ID_OPTIONS_CANCEL = 99,
    ID_COMPARISON = 500,
};

class OptionsFrame : public wxMiniFrame {
  public:
    // Builds the window from the ten current values and shows it; "OK" hands the edited ten to
    // `handBack`.
    // Given `beside`, the window opens beside it.
    OptionsFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                 const SearchValues& current, SearchValuesSink handBack,
                 const wxWindow* beside = nullptr);

  private:
    wxPanel* buildLayout(const SearchValues& values);

    void OnOK(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

    SearchValuesSink handBack;

    wxTextCtrl* txtAlbum = nullptr;
    wxTextCtrl* txtArtist = nullptr;
    wxTextCtrl* txtTitle = nullptr;
    wxTextCtrl* txtYear = nullptr;
    wxTextCtrl* txtGenre = nullptr;
    wxComboBox* cmbComparison = nullptr;
    wxComboBox* cmbComparison2 = nullptr;
    wxComboBox* cmbComparison3 = nullptr;
    wxComboBox* cmbComparison4 = nullptr;
    wxComboBox* cmbComparison5 = nullptr;
    // The text boxes and the comparison boxes above, in field order.
    static const std::array<wxTextCtrl * OptionsFrame::*, tunewright::kTagFieldCount> kPatternBoxes;
    static const std::array<wxComboBox * OptionsFrame::*, tunewright::kTagFieldCount>
        kComparisonBoxes;
    wxTextCtrl*& patternBox(tunewright::TagField field) {
        return this->*kPatternBoxes[tunewright::index(field)];
    }
    wxComboBox*& comparisonBox(tunewright::TagField field) {
        return this->*kComparisonBoxes[tunewright::index(field)];
    }
};
