// A playlist run on a thread of its own, so that the window stays responsive and can stop it.
// What the run reports reaches the window as queued calls on the window's thread; the run never
// touches a widget.
#pragma once

#include <wx/event.h>

#include <functional>
#include <string>
#include <thread>

#include "PlaylistRun.h"
#include "RunRelay.h"

// How a run ended, for the status line.
struct RunEnd {
    std::string status;  // finishedText, or the error's message
    int counter = 0;     // the run's file counter after the last file
    bool stopped = false;
};

class BackgroundRun {
  public:
    using Progressed = std::function<void(const RunSnapshot&)>;
    using Ended = std::function<void(const RunEnd&)>;

    // Starts `request` at once. `progressed` and `ended` are called on `window`'s thread, through
    // its event queue; a call still queued when `window` is destroyed is dropped.
    BackgroundRun(tunewright::PlaylistRequest request, wxEvtHandler& window, Progressed progressed,
                  Ended ended);
    // Stops the run, if it is still going, and waits for its thread.
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Asks the run to end at its next file; `ended` then tells RunStoppedError's message.
    void stop() { thread_.request_stop(); }

  private:
    void work(std::stop_token stop, tunewright::PlaylistRequest request);

    wxEvtHandler& window_;
    Progressed progressed_;
    Ended ended_;
    std::jthread thread_;  // last: started once the members it uses are in place
};
