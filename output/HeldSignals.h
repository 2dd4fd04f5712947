// The stop signals (TERM, INT, HUP, QUIT) held back while a few steps that must not be cut in
// two run: the copy of a complete playlist over the old one's bytes, which a stop in its middle
// would leave neither old nor new. A signal that arrives meanwhile is acted on when the guard
// goes, as it would have been: with the disposition the process had, so that by default the
// process dies of it and its parent sees that signal.
#pragma once

#include <signal.h>

#include <array>
#include <mutex>

namespace tunewright {

class HeldSignals {
  public:
    // Blocks the stop signals in the calling thread, and, for the process's other threads (a
    // window's toolkit threads, the walk's listers while they live), which may not block them,
    // catches each one whose disposition is not "ignore" with a handler that only notes it. Held
    // guards follow one another: a second one waits for the first to go.
    HeldSignals();
    // Gives each signal its disposition back, raises in this thread each one that was noted, and
    // restores this thread's signal mask, so that what arrived, noted or still pending, is
    // delivered now.
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

    static constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

  private:
    std::unique_lock<std::mutex> turn_;
    sigset_t previousMask_{};
    std::array<struct sigaction, kSignals.size()> previousActions_{};
    std::array<bool, kSignals.size()> caught_{};
};

}  // namespace tunewright
