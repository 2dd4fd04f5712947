// Driving real windows in tests: real mouse and keyboard events through wxUIActionSimulator,
// and waiting for their effects, which are never visible when the simulator call returns.
#pragma once

#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <vector>

using namespace std::chrono_literals;

// Lets the event loop run until `done` holds or `timeout` passes; returns whether it holds.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);

// Lets the event loop run for `duration`: for checking that something does not happen.
void runEventsFor(std::chrono::milliseconds duration);

// Input as a person gives it: every call sends real X events and waits for them to arrive.
class UserInput {
  public:
    // Moves the mouse to the middle of `window` and clicks the left button.
    void click(wxWindow& window);
    // Moves the mouse to `point` (screen coordinates).
    void moveTo(const wxPoint& point);
    // Moves the mouse to `point` (screen coordinates) and clicks the left button.
    void clickAt(const wxPoint& point);
    // Types `text` into whatever has the keyboard focus.
    void type(const wxString& text);
    // Pastes `text` with Ctrl+V into whatever has the keyboard focus, through the clipboard:
    // much faster than typing a long text.
    void paste(const wxString& text);
    // Presses and releases one key, e.g. WXK_TAB, with optional wxMOD_* modifiers.
    void press(int key, int modifiers = wxMOD_NONE);

  private:
    wxUIActionSimulator sim_;
};

// Brings `window` to the front and waits until it holds the keyboard focus.
bool activate(wxTopLevelWindow& window);

// The window with the keyboard focus, or null.
wxWindow* focusedWindow();

// The child of `parent` (at any depth) with the given wx name, cast to T; null if none.
template <class T>
T* findNamed(wxWindow& parent, const wxString& name) {
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, &parent));
}

// Every top-level window of type T that is not being deleted.
template <class T>
std::vector<T*> openWindows() {
    std::vector<T*> found;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* typed = dynamic_cast<T*>(window); typed && !typed->IsBeingDeleted()) {
            found.push_back(typed);
        }
    }
    return found;
}

// Destroys every top-level window and waits until they are gone.
void closeAllWindows();
