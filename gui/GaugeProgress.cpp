/*
 * Shows a run's file counter in the gauge, repainting through the event loop at limited intervals.
 */
#include "GaugeProgress.h"

#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>

#include <utility>

GaugeProgress::GaugeProgress(wxGauge& gauge, wxStatusBar& statusLine, ClockReading now)
    : gauge_(gauge), statusLine_(statusLine), now_(std::move(now)) {}

void GaugeProgress::fileVisited(int counter) {
    counter_ = counter;
    const Clock::time_point now = now_();
    // The counter is already stored: after a repaint at 0 ms, 49 ms returns here and 50 ms
    // repaints.
    if (lastRepaint_ && now - *lastRepaint_ < kRepaintInterval) return;
    lastRepaint_ = now;
    gauge_.SetValue(counter);
    statusLine_.SetStatusText("Working");
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}
