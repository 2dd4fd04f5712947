/*
 * Keeps one terminal line up to date with carriage returns and spaces. countsUpdated() takes the
 * running totals, drops calls that come too early and passes the others through progressText() to
 * draw(). draw() and clear() share shownLength_, the number of characters to blank before other
 * text may take the line's place.
 */
#include "ProgressLine.h"

#include <sys/ioctl.h>

#include <cstdio>
#include <utility>

namespace tunewright::cli {

// start_ calls clock_, and nextDraw_ reads start_ and timing_, so the class must keep declaring
// these members in this order.
ProgressLine::ProgressLine(std::ostream& terminal, std::size_t width, ProgressTiming timing,
                           std::function<Clock::time_point()> clock)
    : terminal_(terminal),
      width_(width),
      timing_(timing),
      clock_(std::move(clock)),
      start_(clock_()),
      nextDraw_(start_ + timing_.delay) {}

ProgressLine::~ProgressLine() {
    clear();
}

void ProgressLine::countsUpdated(const RunSummary& soFar) {
    const Clock::time_point now = clock_();
    if (now < nextDraw_) return;
    // Counted from now, not from the old nextDraw_, so a long gap between calls is not followed by
    // a burst of redraws.
    nextDraw_ = now + timing_.interval;
    draw(progressText(soFar, now - start_));
}

void ProgressLine::clear() {
    if (shownLength_ == 0) return;
    terminal_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
    shownLength_ = 0;
}

void ProgressLine::draw(const std::string& text) {
    // The test for 0 keeps width_ - 1 from wrapping round to a huge length.
    const std::string line = text.substr(0, width_ > 0 ? width_ - 1 : 0);
    // Spaces cover the end of a longer line drawn before.
    const std::size_t cover = shownLength_ > line.size() ? shownLength_ - line.size() : 0;
    terminal_ << '\r' << line << std::string(cover, ' ') << std::flush;
    // The covering spaces count as shown: after 60 characters, a line of 58 adds 2 and the length
    // stays 60.
    shownLength_ = line.size() + cover;
}

std::string progressText(const RunSummary& soFar, std::chrono::steady_clock::duration elapsed) {
    char text[160];
    std::snprintf(text, sizeof text, "%llu files seen, %llu matched the name, %llu written, %.1f s",
                  static_cast<unsigned long long>(soFar.filesVisited),
                  static_cast<unsigned long long>(soFar.filesSelected),
                  static_cast<unsigned long long>(soFar.linesWritten),
                  std::chrono::duration<double>(elapsed).count());
    return text;
}

std::size_t terminalWidth(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
    return size.ws_col;
}

}  // namespace tunewright::cli
