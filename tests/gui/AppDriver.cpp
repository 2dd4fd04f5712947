/*
 * Opens the options window, finds its controls and works them with simulated mouse and keyboard
 * input. openOptionsFromMenu returns an OptionsWindow holding the controls by field; retype then
 * fills the boxes and clickAndWaitUntilClosed presses a button. Each of these waits for its effect
 * before going on, because the events take effect only while the event loop runs.
 */
#include "AppDriver.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>

#include "OptionsRows.h"
#include "WxUtf8.h"

namespace {

// Both retype overloads pass the same control twice, as the window to click and as the text to
// read back. A failed ASSERT leaves only this function; the calling test goes on.
void retypeEntry(UserInput& input, wxWindow& box, wxTextEntry& entry, const wxString& text) {
    // Without a window manager every window opens at the same place: bring this one up.
    ASSERT_TRUE(activate(dynamic_cast<wxTopLevelWindow&>(*wxGetTopLevelParent(&box))));
    input.click(box);
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == &box; }));
    input.press('A', wxMOD_CONTROL);
    input.press(WXK_DELETE);
    input.type(text);
    ASSERT_TRUE(waitUntil([&] { return entry.GetValue() == text; }))
        << "typed '" << text << "', box holds '" << entry.GetValue() << "'";
}

}  // namespace

// For a null window all the pointers stay null, so callers must check frame before they use
// text(), combo() or button().
OptionsWindow::OptionsWindow(OptionsFrame* window) : frame(window) {
    if (!frame) return;
    for (const OptionsRow& field : kOptionsRows) {
        texts[index(field.field)] = findNamed<wxTextCtrl>(*frame, fromUtf8(field.textBoxName));
        combos[index(field.field)] =
            findNamed<wxComboBox>(*frame, fromUtf8(field.comparisonBoxName));
    }
}

SearchValues OptionsWindow::shown() const {
    SearchValues values;
    for (const tunewright::TagFieldInfo& field : tunewright::kTagFields) {
        patternOf(values, field.field) = text(field.field).GetValue();
        comparisonOf(values, field.field) = combo(field.field).GetValue();
    }
    return values;
}

OptionsWindow openOptionsFromMenu(MyMiniFrame& main, UserInput& input) {
    // Noted before the click, so that an options window already open is not taken for the new one.
    const auto before = openWindows<OptionsFrame>();
    EXPECT_TRUE(activate(main));
    // "Advanced" is the first menu of the bar; "Options" its only item.
    const wxRect menuBar = main.GetMenuBar()->GetScreenRect();
    input.clickAt(wxPoint(menuBar.x + 20, menuBar.y + menuBar.height / 2));
    input.press(WXK_DOWN);
    input.press(WXK_RETURN);
    OptionsFrame* opened = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        for (OptionsFrame* window : openWindows<OptionsFrame>()) {
            if (std::find(before.begin(), before.end(), window) == before.end()) opened = window;
        }
        return opened && opened->IsShownOnScreen();
    })) << "no options window opened";
    if (opened) {
        EXPECT_TRUE(activate(*opened));
    }
    return OptionsWindow(opened);
}

void retype(UserInput& input, wxTextCtrl& box, const wxString& text) {
    retypeEntry(input, box, box, text);
}

void retype(UserInput& input, wxComboBox& box, const wxString& text) {
    retypeEntry(input, box, box, text);
}

void clickAndWaitUntilClosed(UserInput& input, wxTopLevelWindow& window, int buttonId) {
    // The weak reference turns null when the window is destroyed, so a window that is merely
    // hidden does not count as closed.
    wxWeakRef<wxTopLevelWindow> watched(&window);
    input.click(*window.FindWindow(buttonId));
    EXPECT_TRUE(waitUntil([&] { return !watched; })) << "the window stayed open";
}
