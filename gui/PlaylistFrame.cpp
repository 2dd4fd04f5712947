/*
 * Shows a set of playlist choices as controls and hands the edited set back on OK. The controls
 * are the only place the edits live: buildLayout fills them, shown() reads them back, and the text
 * in them is not checked here. The constructor builds the layout first, because followChoices and
 * shown() both go through the control pointers that buildLayout sets. Both buttons close the
 * window, but only OK calls the sink, and it does so before closing.
 */
#include "PlaylistFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <initializer_list>
#include <utility>

#include "WindowFit.h"

namespace {

const wxSize kDesignedSize(360, 420);

// Gathers the entries into the array form that the wxChoice constructor takes.
wxArrayString items(std::initializer_list<const char*> texts) {
    wxArrayString array;
    for (const char* text : texts) array.Add(text);
    return array;
}

// The parent window deletes its children, so the label needs no owner here.
wxStaticText* label(wxWindow* parent, const wxString& text) {
    return new wxStaticText(parent, wxID_ANY, text);
}

}  // namespace

PlaylistFrame::PlaylistFrame(const PlaylistChoices& current, PlaylistChoicesSink handBack,
                             const wxWindow* beside)
    : wxMiniFrame(nullptr, wxID_ANY, "Playlist", wxDefaultPosition, kDesignedSize,
                  kFixedFrameStyle),
      handBack(std::move(handBack)) {
    wxPanel* panel = buildLayout(current);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // `this->` names the member: the constructor's parameter of the same name was moved
            // from and is gone by the time a button is pressed.
            this->handBack(shown());
            // true means the close cannot be vetoed. wx delays the destruction of a top-level
            // window until pending events are done, so this handler can still return normally.
            Close(true);
        },
        ID_PLAYLIST_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(true); }, ID_PLAYLIST_CANCEL);
    // Choice events travel up from the control through the panel to the frame, so one binding
    // serves both lists.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { followChoices(); });
    // SetSelection sends no event, so the enabled states for the opening values have to be set
    // here.
    followChoices();
    showFitted(*this, *panel, kDesignedSize, beside);
}

// Top to bottom as the command line's help lists the options; focus follows that order.
wxPanel* PlaylistFrame::buildLayout(const PlaylistChoices& c) {
    auto* panel = new wxPanel(this);
    // Two columns, filled left to right: each row must add exactly one label and one item, or all
    // later rows shift by a cell. The second column takes the spare width.
    auto* rows = new wxFlexGridSizer(2, 6, 8);
    rows->AddGrowableCol(1);

    // The last argument, "everyField", is the window's name: it is not displayed, but wx can find
    // the control by it. The other input controls are named the same way.
    chkEveryField =
        new wxCheckBox(panel, wxID_ANY, "Every tested field must pass", wxDefaultPosition,
                       wxDefaultSize, 0, wxDefaultValidator, "everyField");
    chkEveryField->SetValue(c.everyField);
    rows->Add(label(panel, "Tag tests:"), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(chkEveryField);

    // The entries stand in the order of PathForm, because the selection index is cast to and from
    // it: "Mapped" is index 2. A new form needs its entry at the same position.
    chcPaths = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            items({"As found", "Relative to the playlist", "Mapped"}), 0,
                            wxDefaultValidator, "paths");
    chcPaths->SetSelection(static_cast<int>(c.paths));
    rows->Add(label(panel, "Paths:"), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(chcPaths, 0, wxEXPAND);

    txtMappings = new wxTextCtrl(panel, wxID_ANY, c.mappings, wxDefaultPosition, wxSize(-1, 60),
                                 wxTE_MULTILINE, wxDefaultValidator, "mappings");
    txtMappings->SetToolTip(
        "One FROM=TO a line: paths starting with the folder FROM are written "
        "starting with TO; the longest FROM wins");
    // No centring flag here, so the label stays at the top beside the taller text box.
    rows->Add(label(panel, "Mappings:"));
    rows->Add(txtMappings, 1, wxEXPAND);

    // The entries must match kOrders position by position: "Shuffled" is index 3, as Shuffle is in
    // kOrders. The index itself is what PlaylistChoices::order holds.
    chcOrder = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            items({"As walked", "By path", "By album", "Shuffled"}), 0,
                            wxDefaultValidator, "order");
    chcOrder->SetSelection(c.order);
    rows->Add(label(panel, "Order:"), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(chcOrder, 0, wxEXPAND);

    txtSeed = new wxTextCtrl(panel, wxID_ANY, c.seed, wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "seed");
    txtSeed->SetToolTip("The same number gives the same order; empty: a new order each run");
    rows->Add(label(panel, "Seed:"), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(txtSeed, 0, wxEXPAND);

    chkExtended = new wxCheckBox(panel, wxID_ANY, "#EXTINF lines", wxDefaultPosition, wxDefaultSize,
                                 0, wxDefaultValidator, "extended");
    chkExtended->SetValue(c.extended);
    chkUnique = new wxCheckBox(panel, wxID_ANY, "Each file once", wxDefaultPosition, wxDefaultSize,
                               0, wxDefaultValidator, "unique");
    chkUnique->SetValue(c.unique);
    rows->Add(label(panel, "Lines:"), 0, wxALIGN_CENTER_VERTICAL);
    // The two boxes share one grid cell through a sizer of their own, which keeps the row at two
    // items.
    auto* lines = new wxBoxSizer(wxHORIZONTAL);
    lines->Add(chkExtended, 0, wxRIGHT, 12);
    lines->Add(chkUnique);
    rows->Add(lines);

    txtMaxFiles = new wxTextCtrl(panel, wxID_ANY, c.maxFiles, wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "maxFiles");
    rows->Add(label(panel, "Files at most:"), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(txtMaxFiles, 0, wxEXPAND);
    txtMaxSize = new wxTextCtrl(panel, wxID_ANY, c.maxSize, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "maxSize");
    txtMaxSize->SetToolTip("Bytes of files, or a number with K, M or G (1024-based): 700M");
    rows->Add(label(panel, "Size at most:"), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(txtMaxSize, 0, wxEXPAND);

    chkM3u8 = new wxCheckBox(panel, wxID_ANY, "Name it .m3u8", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "m3u8");
    chkM3u8->SetValue(c.m3u8);
    rows->Add(label(panel, "File:"), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(chkM3u8);

    chkModern = new wxCheckBox(panel, wxID_ANY, "Today's library", wxDefaultPosition, wxDefaultSize,
                               0, wxDefaultValidator, "modern");
    chkModern->SetValue(c.modern);
    chkModern->SetToolTip(
        "Also FLAC, Ogg, Opus, MP4, WAV and AIFF files and names in any letter case; the year "
        "also from an ID3v2.4 recording date, bare genre numbers, letter case ignored in every "
        "alphabet");
    rows->Add(label(panel, "Library:"), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(chkModern);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The spacer takes the free width and so pushes the buttons to the right.
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(panel, ID_PLAYLIST_OK, "OK"));
    buttons->Add(new wxButton(panel, ID_PLAYLIST_CANCEL, "Cancel"), 0, wxLEFT, 5);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(rows, 1, wxEXPAND | wxALL, 15);
    outer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 15);
    // The panel now owns the outer sizer, and through it the nested ones.
    panel->SetSizer(outer);
    return panel;
}

// The mappings and the seed count only with the choice that uses them.
void PlaylistFrame::followChoices() {
    // Disabling a box keeps its text, so going back to the choice brings the earlier entry back.
    txtMappings->Enable(chcPaths->GetSelection() == static_cast<int>(PathForm::Mapped));
    // Comparing through kOrders avoids a fixed index for the shuffle. It relies on the list having
    // a selection, since wxNOT_FOUND is -1 and no valid index.
    txtSeed->Enable(kOrders[static_cast<std::size_t>(chcOrder->GetSelection())] ==
                    tunewright::PlaylistOrder::Shuffle);
}

PlaylistChoices PlaylistFrame::shown() const {
    PlaylistChoices c;
    c.everyField = chkEveryField->GetValue();
    c.paths = static_cast<PathForm>(chcPaths->GetSelection());
    // Read even while the box is disabled, so the text is handed back with the rest; applyChoices
    // uses it only with PathForm::Mapped.
    c.mappings = txtMappings->GetValue();
    c.order = chcOrder->GetSelection();
    c.seed = txtSeed->GetValue();
    c.extended = chkExtended->GetValue();
    c.unique = chkUnique->GetValue();
    c.maxFiles = txtMaxFiles->GetValue();
    c.maxSize = txtMaxSize->GetValue();
    c.m3u8 = chkM3u8->GetValue();
    c.modern = chkModern->GetValue();
    return c;
}
