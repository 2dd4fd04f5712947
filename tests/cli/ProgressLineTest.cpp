// The progress line on its own, with a clock the test sets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ProgressLine.h"

namespace tunewright::cli {
namespace {

using namespace std::chrono_literals;
using Clock = ProgressLine::Clock;

// What clearing a line of `length` characters writes: a carriage return, as many spaces, and
// another carriage return.
std::string clearing(std::size_t length) {
    std::string text(length + 2, ' ');
    text.front() = text.back() = '\r';
    return text;
}

class ProgressLineTest : public ::testing::Test {
  protected:
    // A file decided at `at` after the start, with the counts so far.
    void fileAt(Clock::duration at, std::uint64_t visited, std::uint64_t selected,
                std::uint64_t written) {
        // A default time_point is the clock's epoch, which is also the value `now` has while
        // `line` is built, so `at` counts from the line's start.
        now = Clock::time_point() + at;
        RunSummary soFar;
        soFar.filesVisited = visited;
        soFar.filesSelected = selected;
        soFar.linesWritten = written;
        line.countsUpdated(soFar);
    }
    // What the line wrote since the last call.
    std::string drawn() {
        std::string text = terminal.str();
        terminal.str("");
        return text;
    }

    // Declared before `line`, whose clock reads `now` and which writes to `terminal`. Members are
    // destroyed in reverse order, so both still exist when the line clears itself at its end.
    Clock::time_point now;
    std::ostringstream terminal;
    ProgressLine line{terminal, 80, ProgressTiming{}, [this] { return now; }};
};

TEST_F(ProgressLineTest, DrawsAfterTheDelayAtMostTenTimesASecond) {
    // The steps share one line, so each depends on the last drawing. 250 ms is the first to be
    // drawn; 349 ms comes 99 ms later and draws nothing, 350 ms comes 100 ms later and draws.
    // After the drawing at 2000 ms, 2050 ms is again too early.
    const struct {
        Clock::duration at;
        std::uint64_t visited, selected, written;
        std::string drawn;
    } steps[] = {
        {10ms, 1, 1, 0, ""},
        {249ms, 200, 150, 20, ""},
        {250ms, 201, 150, 20, "\r201 files seen, 150 matched the name, 20 written, 0.2 s"},
        {349ms, 300, 160, 21, ""},
        {350ms, 301, 160, 21, "\r301 files seen, 160 matched the name, 21 written, 0.3 s"},
        {2000ms, 9999, 9000, 900, "\r9999 files seen, 9000 matched the name, 900 written, 2.0 s"},
        {2050ms, 10000, 9001, 901, ""},
    };
    for (const auto& step : steps) {
        fileAt(step.at, step.visited, step.selected, step.written);
        EXPECT_EQ(drawn(), step.drawn) << "at " << step.at.count();
    }
}

TEST_F(ProgressLineTest, CoversALongerLineAndClearsItself) {
    fileAt(300ms, 100000, 100000, 100000);
    const std::string longer = drawn();
    fileAt(400ms, 100001, 1, 0);
    const std::string shorter = "\r100001 files seen, 1 matched the name, 0 written, 0.4 s";
    // The shorter text is padded with spaces to the length of the longer one, so no old characters
    // stay visible. Both strings begin with a carriage return, which cancels out in the
    // difference.
    EXPECT_EQ(drawn(), shorter + std::string(longer.size() - shorter.size(), ' '));
    line.clear();
    // One less for the carriage return, which takes no column. The second clear below finds
    // nothing drawn and writes nothing.
    EXPECT_EQ(drawn(), clearing(longer.size() - 1));
    line.clear();
    EXPECT_EQ(drawn(), "");
}

TEST_F(ProgressLineTest, ARunShorterThanTheDelayLeavesNothing) {
    fileAt(240ms, 1, 1, 1);
    line.clear();
    EXPECT_EQ(drawn(), "");
}

TEST(ProgressLine, FitsANarrowTerminalAndClearsWhenDestroyed) {
    Clock::time_point now;
    std::ostringstream terminal;
    {
        // With no delay and no interval the first update draws at once. A width of 20 leaves room
        // for 19 characters, so the text stops within "matched".
        ProgressLine line(terminal, 20, ProgressTiming{0ms, 0ms}, [&] { return now; });
        line.countsUpdated(RunSummary{});
        EXPECT_EQ(terminal.str(), "\r0 files seen, 0 mat");
    }
    EXPECT_EQ(terminal.str(), "\r0 files seen, 0 mat" + clearing(19));
}

}  // namespace
}  // namespace tunewright::cli
