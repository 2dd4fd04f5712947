// The main window's gauge and "Working" during a run, driven file by file with a clock of the
// test's own: they follow every file that comes 50 ms or more after the last repaint.
#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>

#include <chrono>

#include "GaugeProgress.h"
#include "GuiDriver.h"
#include "GuiTestApp.h"
#include "MyMiniFrame.h"

namespace {

using Clock = GaugeProgress::Clock;

class GaugeProgressTest : public testing::Test {
  protected:
    void SetUp() override {
        frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        gauge = findNamed<wxGauge>(*frame, "gauge");
        ASSERT_TRUE(gauge);
        ASSERT_TRUE(activate(*frame));
    }
    void TearDown() override {
        closeAllWindows();
        testApp().forgetExitRequest();
    }

    MyMiniFrame* frame = nullptr;
    wxGauge* gauge = nullptr;
};

TEST_F(GaugeProgressTest, SlowFilesEachMoveTheGauge) {
    Clock::time_point now;
    GaugeProgress progress(*gauge, *frame->GetStatusBar(), [&] { return now; });
    struct File {
        std::chrono::milliseconds took;  // since the file before
        int shown;                       // the gauge after this file
    };
    // Files on a slow share and quick ones between them: a file repaints when 50 ms or more
    // have passed since the last repaint.
    const File files[] = {{0ms, 1},  {80ms, 2}, {60ms, 3}, {10ms, 3}, {30ms, 3},
                          {10ms, 6}, {50ms, 7}, {49ms, 7}, {1ms, 9}};
    int counter = 0;
    for (const File& file : files) {
        now += file.took;
        progress.fileVisited(++counter);
        EXPECT_EQ(gauge->GetValue(), file.shown) << "after file " << counter;
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Working");
        EXPECT_EQ(progress.counter(), counter);
    }
}

}  // namespace
