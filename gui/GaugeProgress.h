// A run's progress in the main window: the gauge shows the file counter and the status line
// "Working". Repainting on every file would cost seconds on a large library, so they are
// repainted at most every 50 ms. The clock is read on every file (a few tens of nanoseconds),
// so that a run of a few slow files, in a folder on a network share, shows each step.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "PlaylistRun.h"

class wxGauge;
class wxStatusBar;

class GaugeProgress : public tunewright::RunProgress {
  public:
    using Clock = std::chrono::steady_clock;
    using ClockReading = std::function<Clock::time_point()>;

    // `now` reads the clock: the steady clock, or a test's own.
    GaugeProgress(wxGauge& gauge, wxStatusBar& statusLine, ClockReading now = Clock::now);

    // Only paint and other UI events are processed while the gauge repaints: clicks and keys
    // wait, in order, until the run has ended.
    void fileVisited(int counter) override;

    // The counter after the last file visited; 0 before the first.
    int counter() const { return counter_; }

  private:
    static constexpr auto kRepaintInterval = std::chrono::milliseconds(50);

    wxGauge& gauge_;
    wxStatusBar& statusLine_;
    ClockReading now_;
    int counter_ = 0;
    std::optional<Clock::time_point> lastRepaint_;
};
