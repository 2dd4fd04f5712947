// The "Advanced Options" window on a real display, opened from the main window's menu.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <array>
#include <vector>

#include "GuiDriver.h"
#include "GuiTestApp.h"
#include "MyMiniFrame.h"
#include "OptionsFrame.h"

namespace {

constexpr std::array<const char*, 5> kTextNames = {"txtAlbum", "txtArtist", "txtTitle", "txtYear",
                                                   "txtGenre"};
constexpr std::array<const char*, 5> kComboNames = {
    "cmbComparison", "cmbComparison2", "cmbComparison3", "cmbComparison4", "cmbComparison5"};

// One open options window and its controls.
struct OptionsWindow {
    OptionsFrame* frame = nullptr;
    std::array<wxTextCtrl*, 5> texts{};
    std::array<wxComboBox*, 5> combos{};

    explicit OptionsWindow(OptionsFrame* window) : frame(window) {
        for (int i = 0; i < 5; ++i) {
            texts[i] = findNamed<wxTextCtrl>(*frame, kTextNames[i]);
            combos[i] = findNamed<wxComboBox>(*frame, kComboNames[i]);
        }
    }
    wxWindow& button(int id) const { return *frame->FindWindow(id); }

    // What the window shows, in the order the main window exchanges them.
    SearchValues shown() const {
        SearchValues values;
        for (int i = 0; i < 5; ++i) {
            values[i] = texts[i]->GetValue();
            values[5 + i] = combos[i]->GetValue();
        }
        return values;
    }
};

SearchValues values(const wxString& artist, const wxString& compArtist) {
    return {"", artist, "", "", "", "", compArtist, "", "", ""};
}

class OptionsWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        main = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        ASSERT_TRUE(activate(*main));
    }
    void TearDown() override {
        closeAllWindows();
        testApp().forgetExitRequest();
    }

    // Chooses "Advanced" > "Options" with the mouse and keyboard; returns the new window.
    OptionsWindow openFromMenu() {
        const auto before = openWindows<OptionsFrame>();
        EXPECT_TRUE(activate(*main));
        const wxRect menuBar = main->GetMenuBar()->GetScreenRect();
        input.clickAt(wxPoint(menuBar.x + 20, menuBar.y + menuBar.height / 2));
        input.press(WXK_DOWN);
        input.press(WXK_RETURN);
        OptionsFrame* opened = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (OptionsFrame* window : openWindows<OptionsFrame>()) {
                if (std::find(before.begin(), before.end(), window) == before.end()) {
                    opened = window;
                }
            }
            return opened && opened->IsShownOnScreen();
        })) << "no options window opened";
        if (opened) {
            EXPECT_TRUE(activate(*opened));
        }
        return OptionsWindow(opened);
    }

    // Clicks into a box and replaces its text by typing, as a person edits it.
    void retype(wxWindow& box, wxTextEntry& entry, const wxString& text) {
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
    void retypeText(OptionsWindow& window, int field, const wxString& text) {
        retype(*window.texts[field], *window.texts[field], text);
    }
    void retypeComparison(OptionsWindow& window, int field, const wxString& text) {
        retype(*window.combos[field], *window.combos[field], text);
    }

    void clickAndWaitUntilClosed(OptionsWindow& window, int buttonId) {
        wxWeakRef<OptionsFrame> watched(window.frame);
        input.click(window.button(buttonId));
        EXPECT_TRUE(waitUntil([&] { return !watched || watched->IsBeingDeleted(); }));
        waitUntil([&] { return !watched; });
    }

    MyMiniFrame* main = nullptr;
    UserInput input;
};

TEST_F(OptionsWindowTest, OpensFromTheMenuWithEmptyTestsInAFreshProgram) {
    OptionsWindow window = openFromMenu();
    ASSERT_TRUE(window.frame);
    EXPECT_EQ(window.frame->GetTitle(), "Advanced Options");
    EXPECT_EQ(window.frame->GetParent(), nullptr);
    EXPECT_EQ(window.shown(), SearchValues{});
    for (wxComboBox* combo : window.combos) {
        EXPECT_EQ(combo->GetId(), ID_COMPARISON);
        const wxArrayString choices = combo->GetStrings();
        EXPECT_EQ(std::vector<wxString>(choices.begin(), choices.end()),
                  (std::vector<wxString>{"", "Equals", "Is Not"}));
    }
    EXPECT_EQ(window.button(ID_OPTIONS_OK).GetLabel(), "OK");
    EXPECT_EQ(window.button(ID_OPTIONS_CANCEL).GetLabel(), "Cancel");
    EXPECT_EQ(window.frame->GetDefaultItem(), nullptr);
    EXPECT_EQ(focusedWindow(), window.texts[0]) << "typing starts in the album's text box";
}

TEST_F(OptionsWindowTest, OkHandsEveryTypedValueBackInOrder) {
    OptionsWindow window = openFromMenu();
    const SearchValues typed = {"Alb",    "Queen;Wings", "Ti(tle", "19",     "Rock",
                                "Equals", "Is Not",      "equals", "Equals", ""};
    for (int i = 0; i < 5; ++i) {
        retypeText(window, i, typed[i]);
        retypeComparison(window, i, typed[5 + i]);
    }
    clickAndWaitUntilClosed(window, ID_OPTIONS_OK);
    EXPECT_EQ(main->GetSearchValues(), typed);

    OptionsWindow again = openFromMenu();
    EXPECT_EQ(again.shown(), typed);
}

TEST_F(OptionsWindowTest, ComparisonCanBePickedFromItsList) {
    OptionsWindow window = openFromMenu();
    const wxRect combo = window.combos[1]->GetScreenRect();
    input.clickAt(wxPoint(combo.GetRight() - 8, combo.y + combo.height / 2));
    input.press(WXK_DOWN);
    input.press(WXK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return window.combos[1]->GetValue() == "Equals"; }))
        << window.combos[1]->GetValue();
}

TEST_F(OptionsWindowTest, CancelAndTheCloseBoxDiscardTheEdits) {
    main->SetSearchValues("", "Queen", "", "", "", "", "Equals", "", "", "");
    OptionsWindow window = openFromMenu();
    EXPECT_EQ(window.shown(), values("Queen", "Equals"));
    retypeText(window, 1, "Abba");
    retypeComparison(window, 1, "Is Not");
    clickAndWaitUntilClosed(window, ID_OPTIONS_CANCEL);
    EXPECT_EQ(main->GetSearchValues(), values("Queen", "Equals"));

    OptionsWindow other = openFromMenu();
    retypeText(other, 1, "Abba");
    // The close box sits at the right end of the window's own small caption.
    wxWeakRef<OptionsFrame> watched(other.frame);
    const wxRect rect = other.frame->GetScreenRect();
    input.clickAt(wxPoint(rect.GetRight() - 7, rect.y + 7));
    EXPECT_TRUE(waitUntil([&] { return !watched; }));
    EXPECT_EQ(main->GetSearchValues(), values("Queen", "Equals"));
}

TEST_F(OptionsWindowTest, EachWindowShowsTheValuesOfItsOpeningAndTheLastOkWins) {
    OptionsWindow first = openFromMenu();
    OptionsWindow second = openFromMenu();
    retypeText(second, 1, "Queen");
    retypeComparison(second, 1, "Equals");
    clickAndWaitUntilClosed(second, ID_OPTIONS_OK);
    EXPECT_EQ(main->GetSearchValues(), values("Queen", "Equals"));
    EXPECT_EQ(first.shown(), SearchValues{}) << "a window does not follow later changes";

    OptionsWindow third = openFromMenu();
    EXPECT_EQ(third.shown(), values("Queen", "Equals"));

    retypeText(first, 1, "Abba");
    clickAndWaitUntilClosed(first, ID_OPTIONS_OK);
    EXPECT_EQ(main->GetSearchValues(), values("Abba", ""));
}

TEST_F(OptionsWindowTest, QuitLeavesOptionsOpenWhoseOkThenChangesNothing) {
    OptionsWindow window = openFromMenu();
    wxWeakRef<MyMiniFrame> watchedMain(main);
    ASSERT_TRUE(activate(*main));
    input.click(*main->FindWindow(ID_QUIT));
    ASSERT_TRUE(waitUntil([&] { return !watchedMain; }));
    EXPECT_TRUE(window.frame->IsShownOnScreen());
    EXPECT_FALSE(testApp().exitRequested()) << "the program ends only with its last window";

    ASSERT_TRUE(activate(*window.frame));
    retypeText(window, 1, "Queen");
    clickAndWaitUntilClosed(window, ID_OPTIONS_OK);
    EXPECT_TRUE(testApp().exitRequested());
}

TEST_F(OptionsWindowTest, TabMovesThroughTextBoxesThenComparisonsThenButtons) {
    OptionsWindow window = openFromMenu();
    input.click(*window.texts[0]);
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == window.texts[0]; }));
    std::vector<wxWindow*> order(window.texts.begin() + 1, window.texts.end());
    order.insert(order.end(), window.combos.begin(), window.combos.end());
    order.push_back(&window.button(ID_OPTIONS_OK));
    order.push_back(&window.button(ID_OPTIONS_CANCEL));
    // An editable combo box holds two stops, its text and then its arrow button (a part of the
    // box that wx does not see as a window of its own).
    wxWindow* current = window.texts[0];
    for (wxWindow* next : order) {
        const bool fromCombo = dynamic_cast<wxComboBox*>(current) != nullptr;
        input.press(WXK_TAB);
        if (fromCombo) {
            ASSERT_TRUE(waitUntil([&] { return focusedWindow() == nullptr; }))
                << "expected the arrow of " << current->GetName();
            input.press(WXK_TAB);
        }
        EXPECT_TRUE(waitUntil([&] { return focusedWindow() == next; }))
            << "expected focus on " << next->GetName() << ", it is on "
            << (focusedWindow() ? focusedWindow()->GetName() : wxString("nothing"));
        current = next;
    }
}

}  // namespace
