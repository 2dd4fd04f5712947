// Using the program's windows as a person does: the options window opened from the menu,
// boxes clicked into and retyped, buttons clicked.
#pragma once

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <array>

#include "GuiDriver.h"
#include "MyMiniFrame.h"
#include "OptionsFrame.h"

// The fields of the options window, in its row order.
enum Field { kAlbum, kArtist, kTitle, kYear, kGenre };

// One open options window and its controls.
struct OptionsWindow {
    OptionsFrame* frame = nullptr;
    std::array<wxTextCtrl*, 5> texts{};
    std::array<wxComboBox*, 5> combos{};

    explicit OptionsWindow(OptionsFrame* window);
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
