// Using the program's windows as a person does: the options window opened from the menu,
// boxes clicked into and retyped, buttons clicked.
#pragma once

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <array>

#include "GuiDriver.h"
#include "MyMiniFrame.h"
#include "OptionsFrame.h"

// One open options window and its controls.
struct OptionsWindow {
    OptionsFrame* frame = nullptr;
    std::array<wxTextCtrl*, tunewright::kTagFieldCount> texts{};  // in field order
    std::array<wxComboBox*, tunewright::kTagFieldCount> combos{};

    explicit OptionsWindow(OptionsFrame* window);
    wxTextCtrl& text(tunewright::TagField field) const { return *texts[index(field)]; }
    wxComboBox& combo(tunewright::TagField field) const { return *combos[index(field)]; }
    wxWindow& button(int id) const { return *frame->FindWindow(id); }
    // What the window shows, in the order the main window exchanges them.
    SearchValues shown() const;
};

// Chooses "Advanced" > "Options" with the mouse and keyboard and returns the new window.
OptionsWindow openOptionsFromMenu(MyMiniFrame& main, UserInput& input);

// Brings the box's window up, clicks into the box and replaces its text by typing.
void retype(UserInput& input, wxTextCtrl& box, const wxString& text);
void retype(UserInput& input, wxComboBox& box, const wxString& text);

// Clicks a window's button and waits until the window has gone.
void clickAndWaitUntilClosed(UserInput& input, wxTopLevelWindow& window, int buttonId);
