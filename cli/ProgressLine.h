// The progress line tunewright-cli draws on a terminal while a run lasts: files seen, files whose
// name matched (before any tag test), files written and the time so far, redrawn in place and
// cleared at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include "PlaylistRun.h"

namespace tunewright::cli {

struct ProgressTiming {
    // Nothing is drawn before the run has lasted this long: a short run shows no line.
    std::chrono::steady_clock::duration delay = std::chrono::milliseconds(250);
    // At most one redraw per this much time.
    std::chrono::steady_clock::duration interval = std::chrono::milliseconds(100);
};

class ProgressLine : public RunProgress {
  public:
    using Clock = std::chrono::steady_clock;

    // Draws on `terminal`, a line of at most `width` - 1 characters (so that it never wraps);
    // the run starts now, by `clock`.
    ProgressLine(std::ostream& terminal, std::size_t width, ProgressTiming timing = {},
                 std::function<Clock::time_point()> clock = Clock::now);
    // Clears the line if it is still shown.
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void fileVisited(int) override {}
    void countsUpdated(const RunSummary& soFar) override;

    // Removes the line, leaving the cursor at the start of the empty line; call it before
    // writing anything else to the terminal.
    void clear();

  private:
    void draw(const std::string& text);

    std::ostream& terminal_;
    std::size_t width_;
    ProgressTiming timing_;
    std::function<Clock::time_point()> clock_;
    Clock::time_point start_;
    Clock::time_point nextDraw_;
    std::size_t shownLength_ = 0;  // of the line on the terminal; 0 when none is shown
};

// The text of the line: "1234 files seen, 1100 matched the name, 31 written, 2.5 s".
std::string progressText(const RunSummary& soFar, std::chrono::steady_clock::duration elapsed);

// The width of the terminal on descriptor `fd`, or 80 when it does not say.
std::size_t terminalWidth(int fd);

}  // namespace tunewright::cli
