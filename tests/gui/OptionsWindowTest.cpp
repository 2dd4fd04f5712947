// The "Advanced Options" window on a real display, opened from the main window's menu.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppDriver.h"
#include "GtkProbes.h"
#include "GuiDriver.h"
#include "GuiTestApp.h"
#include "MyMiniFrame.h"
#include "OptionsFrame.h"

namespace {

using tunewright::TagField;

// A full set of values in which only the artist is tested. The first five entries are the patterns
// and the next five the comparisons in the same field order, so the artist owns positions 1 and 6.
SearchValues values(const wxString& artist, const wxString& compArtist) {
    return {"", artist, "", "", "", "", compArtist, "", "", ""};
}

// Starts each test with a fresh, active main window and opens the options from its menu. Several
// option windows may be open at once, so the helpers take the window they work on as an argument.
class OptionsWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        main = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        ASSERT_TRUE(activate(*main));
    }
    void TearDown() override {
        closeAllWindows();
        // Cleared after the windows are closed, since closing the last one may raise the request
        // again and the application object is shared by all tests.
        testApp().forgetExitRequest();
    }

    OptionsWindow openFromMenu() { return openOptionsFromMenu(*main, input); }
    void retypeText(OptionsWindow& window, TagField field, const wxString& text) {
        retype(input, window.text(field), text);
    }
    void retypeComparison(OptionsWindow& window, TagField field, const wxString& text) {
        retype(input, window.combo(field), text);
    }
    void clickAndWaitUntilClosed(OptionsWindow& window, int buttonId) {
        ::clickAndWaitUntilClosed(input, *window.frame, buttonId);
    }

    MyMiniFrame* main = nullptr;
    UserInput input;
};

TEST_F(OptionsWindowTest, OpensFromTheMenuWithEmptyTestsInAFreshProgram) {
    OptionsWindow window = openFromMenu();
    ASSERT_TRUE(window.frame);
    EXPECT_EQ(window.frame->GetTitle(), "Advanced Options");
    // Having no parent matters: wx destroys child windows together with their parent, and this
    // window has to outlive the main one.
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
    // These values must come back letter for letter, even where they are unusual: a pattern with
    // an unclosed parenthesis, a comparison in lower case that the list does not offer, and a
    // blank one. OK stores text and does not judge it.
    const SearchValues typed = {"Alb",    "Queen;Wings", "Ti(tle", "19",     "Rock",
                                "Equals", "Is Not",      "equals", "Equals", ""};
    for (const tunewright::TagFieldInfo& field : tunewright::kTagFields) {
        retypeText(window, field.field, patternOf(typed, field.field));
        retypeComparison(window, field.field, comparisonOf(typed, field.field));
    }
    clickAndWaitUntilClosed(window, ID_OPTIONS_OK);
    EXPECT_EQ(main->GetSearchValues(), typed);

    // A second window shows that the stored values are also what the next opening starts from.
    OptionsWindow again = openFromMenu();
    EXPECT_EQ(again.shown(), typed);
}

TEST_F(OptionsWindowTest, ComparisonCanBePickedFromItsList) {
    OptionsWindow window = openFromMenu();
    const wxRect combo = window.combo(TagField::Artist).GetScreenRect();
    // Aims at the arrow, 8 pixels in from the right edge and halfway down. A box at x 100 with a
    // width of 80 has its right edge at 179, so the click lands at 171. Down then moves from the
    // blank entry to "Equals".
    input.clickAt(wxPoint(combo.GetRight() - 8, combo.y + combo.height / 2));
    input.press(WXK_DOWN);
    input.press(WXK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return window.combo(TagField::Artist).GetValue() == "Equals"; }))
        << window.combo(TagField::Artist).GetValue();
}

TEST_F(OptionsWindowTest, CancelAndTheCloseBoxDiscardTheEdits) {
    // Starts from stored values that are not empty, so a discarded edit can be told from values
    // that were cleared.
    main->SetSearchValues("", "Queen", "", "", "", "", "Equals", "", "", "");
    OptionsWindow window = openFromMenu();
    EXPECT_EQ(window.shown(), values("Queen", "Equals"));
    retypeText(window, TagField::Artist, "Abba");
    retypeComparison(window, TagField::Artist, "Is Not");
    clickAndWaitUntilClosed(window, ID_OPTIONS_CANCEL);
    EXPECT_EQ(main->GetSearchValues(), values("Queen", "Equals"));

    OptionsWindow other = openFromMenu();
    retypeText(other, TagField::Artist, "Abba");
    // The close box sits at the right end of the window's own small caption.
    wxWeakRef<OptionsFrame> watched(other.frame);
    const wxRect rect = other.frame->GetScreenRect();
    // A point 7 pixels in from the right edge and 7 below the top. The click destroys the frame,
    // so from here on only the weak reference may be consulted.
    input.clickAt(wxPoint(rect.GetRight() - 7, rect.y + 7));
    EXPECT_TRUE(waitUntil([&] { return !watched; }));
    EXPECT_EQ(main->GetSearchValues(), values("Queen", "Equals"));
}

TEST_F(OptionsWindowTest, EachWindowShowsTheValuesOfItsOpeningAndTheLastOkWins) {
    // Both windows open while nothing is stored, so each holds its own copy of empty values.
    OptionsWindow first = openFromMenu();
    OptionsWindow second = openFromMenu();
    retypeText(second, TagField::Artist, "Queen");
    retypeComparison(second, TagField::Artist, "Equals");
    clickAndWaitUntilClosed(second, ID_OPTIONS_OK);
    EXPECT_EQ(main->GetSearchValues(), values("Queen", "Equals"));
    EXPECT_EQ(first.shown(), SearchValues{}) << "a window does not follow later changes";

    OptionsWindow third = openFromMenu();
    EXPECT_EQ(third.shown(), values("Queen", "Equals"));

    // Only the artist's pattern is edited here, yet OK hands back the whole set as this window
    // shows it. Its blank comparison therefore replaces the "Equals" stored by the second window.
    retypeText(first, TagField::Artist, "Abba");
    clickAndWaitUntilClosed(first, ID_OPTIONS_OK);
    EXPECT_EQ(main->GetSearchValues(), values("Abba", ""));
}

TEST_F(OptionsWindowTest, QuitLeavesOptionsOpenWhoseOkThenChangesNothing) {
    OptionsWindow window = openFromMenu();
    wxWeakRef<MyMiniFrame> watchedMain(main);
    // The options window was opened last and is in front, so the main window has to be active
    // again before its Quit button is clicked. After the wait below `main` points to a destroyed
    // window and must not be used.
    ASSERT_TRUE(activate(*main));
    input.click(*main->FindWindow(ID_QUIT));
    ASSERT_TRUE(waitUntil([&] { return !watchedMain; }));
    EXPECT_TRUE(window.frame->IsShownOnScreen());
    EXPECT_FALSE(testApp().exitRequested()) << "the program ends only with its last window";

    ASSERT_TRUE(activate(*window.frame));
    retypeText(window, TagField::Artist, "Queen");
    // The values have nowhere to go any more. The OK must still close the window without touching
    // the main one, and as this was the last window, wx now asks to end the loop.
    clickAndWaitUntilClosed(window, ID_OPTIONS_OK);
    EXPECT_TRUE(testApp().exitRequested());
}

TEST_F(OptionsWindowTest, BoxesSayWhatAPatternAndAComparisonAre) {
    const std::string patternRule =
        "Regular expressions separated by ';' — each matches at the start of the value; A–Z "
        "ignore case";
    const std::string comparisonMeaning =
        "Equals: keep files whose value matches a pattern; Is Not: keep files whose value does "
        "not match one; blank: this field is not tested. A file is kept when any tested field "
        "keeps it.";
    OptionsWindow window = openFromMenu();
    for (const tunewright::TagFieldInfo& field : tunewright::kTagFields) {
        EXPECT_EQ(window.text(field.field).GetToolTipText().utf8_string(), patternRule)
            << field.name;
        EXPECT_EQ(window.combo(field.field).GetToolTipText().utf8_string(), comparisonMeaning)
            << field.name;
    }
    // GTK shows them when the pointer rests on a box.
    for (const auto& [box, tip] : {std::pair<wxWindow*, std::string>{window.texts[1], patternRule},
                                   {window.combos[3], comparisonMeaning}}) {
        // One text box and one comparison stand for the others. The pointer rests 10 pixels in
        // from the left edge and at half height, well within the box.
        input.moveTo(box->GetScreenRect().GetPosition() + wxPoint(10, box->GetSize().y / 2));
        std::optional<std::string> shown;
        // The assignment inside the condition keeps the latest tooltip, so the failure message can
        // say what was shown instead. An absent tooltip never equals `tip`.
        EXPECT_TRUE(waitUntil([&] { return (shown = shownTooltip()) == tip; }))
            << box->GetName() << " shows " << shown.value_or("no tooltip");
        // Just outside the corner of the OK button, away from the boxes, so the tooltip has to go
        // before the next box is tried.
        input.moveTo(window.button(ID_OPTIONS_OK).GetScreenRect().GetPosition() - wxPoint(5, 5));
        EXPECT_TRUE(waitUntil([&] { return !shownTooltip(); }));
    }
}

TEST_F(OptionsWindowTest, TabMovesThroughTextBoxesThenComparisonsThenButtons) {
    OptionsWindow window = openFromMenu();
    input.click(*window.texts[0]);
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == window.texts[0]; }));
    // Begins with the second text box because the click above has already put the focus in the
    // first.
    std::vector<wxWindow*> order(window.texts.begin() + 1, window.texts.end());
    order.insert(order.end(), window.combos.begin(), window.combos.end());
    order.push_back(&window.button(ID_OPTIONS_OK));
    order.push_back(&window.button(ID_OPTIONS_CANCEL));
    // An editable combo box holds two stops, its text and then its arrow button (a part of the
    // box that wx does not see as a window of its own).
    wxWindow* current = window.texts[0];
    for (wxWindow* next : order) {
        // The extra Tab depends on the control being left, not on the one being entered: moving
        // from the last text box to the first comparison takes one Tab, from there to the second
        // comparison two.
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
