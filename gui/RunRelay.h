// A run's progress as the window shows it, taken on the run's thread and handed on a few times a
// second: handing it on every file would flood the window's event queue on a large library. The
// clock is read on every file (a few tens of nanoseconds), so that a run of a few slow files, in
// a folder on a network share, shows each step.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "PlaylistRun.h"

// What the window shows while a run goes on.
struct RunSnapshot {
    int counter = 0;  // the run's file counter
    std::uint64_t filesSeen = 0;
    std::uint64_t filesKept = 0;
    std::uint64_t filesListed = 0;  // by the walk so far
    std::string folder;             // of the last selected file: the folder being read
};

class RunRelay : public tunewright::RunProgress {
  public:
    using Clock = std::chrono::steady_clock;
    using ClockReading = std::function<Clock::time_point()>;
    // Called on the run's thread: it must only queue the snapshot for the window.
    using Post = std::function<void(const RunSnapshot&)>;

    static constexpr auto kInterval = std::chrono::milliseconds(200);

    // `now` reads the clock: the steady clock, or a test's own.
    explicit RunRelay(Post post, ClockReading now = Clock::now);

    void fileVisited(int counter) override;
    void fileReached(const std::string& path) override;
    void countsUpdated(const tunewright::RunSummary& soFar) override;

    // The counts after the last file visited.
    const RunSnapshot& last() const { return last_; }

  private:
    Post post_;
    ClockReading now_;
    RunSnapshot last_;
    std::string lastPath_;  // its folder is taken only when a snapshot goes
    std::optional<Clock::time_point> lastPost_;
};
