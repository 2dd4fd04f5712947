/*
 * Sends simulated input and runs the event loop so that it takes effect. The input methods end in
 * runEventsFor, which is waitUntil with a condition that never holds, so waitUntil is where events
 * get processed.
 */
#include "GuiDriver.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace {

// How long the X server and GTK get to deliver one simulated event.
constexpr auto kEventDelivery = 30ms;

void processPendingEvents() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    }
}

}  // namespace

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        processPendingEvents();
        // Tested after a round of events and before the deadline, so even a timeout of 0 gives one
        // round and one test.
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        wxMilliSleep(5);
    }
}

void runEventsFor(std::chrono::milliseconds duration) {
    waitUntil([] { return false; }, duration);
}

void UserInput::click(wxWindow& window) {
    // A window at (100, 50) of size 80 by 20 is clicked at (140, 60).
    clickAt(window.GetScreenRect().GetPosition() + window.GetSize() / 2);
}

void UserInput::moveTo(const wxPoint& point) {
    sim_.MouseMove(point);
    runEventsFor(kEventDelivery);
}

void UserInput::clickAt(const wxPoint& point) {
    moveTo(point);
    sim_.MouseClick();
    runEventsFor(kEventDelivery);
}

void UserInput::type(const wxString& text) {
    sim_.Text(text.utf8_str());
    runEventsFor(kEventDelivery);
}

void UserInput::paste(const wxString& text) {
    {
        // The locker closes the clipboard at the end of this block, before Ctrl+V makes the
        // focused window read it.
        wxClipboardLocker clipboard;
        ASSERT_FALSE(!clipboard) << "cannot open the clipboard";
        wxTheClipboard->SetData(new wxTextDataObject(text));
    }
    press('V', wxMOD_CONTROL);
}

void UserInput::press(int key, int modifiers) {
    sim_.Char(key, modifiers);
    runEventsFor(kEventDelivery);
}

bool activate(wxTopLevelWindow& window) {
    window.Raise();
    return waitUntil([&window] { return window.IsActive(); });
}

wxWindow* focusedWindow() {
    return wxWindow::FindFocus();
}

void closeAllWindows() {
    for (wxWindow* window : wxTopLevelWindows) {
        // The event loop deletes top-level windows later, so the wait below is needed before the
        // list is empty.
        window->Destroy();
    }
    waitUntil([] { return wxTopLevelWindows.empty(); });
}
