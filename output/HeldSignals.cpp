#include "HeldSignals.h"

#include <pthread.h>

#include <atomic>

namespace tunewright {
namespace {

// A signal handler can only leave word in process-wide state. These are touched only while a
// guard holds the lock below, and by the handler it installs.
std::mutex gTurn;
std::array<std::atomic<bool>, HeldSignals::kSignals.size()> gArrived;
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only use lock-free atomics");

extern "C" void noteArrival(int signal) {
    for (std::size_t i = 0; i < HeldSignals::kSignals.size(); ++i)
        if (HeldSignals::kSignals[i] == signal) gArrived[i].store(true);
}

sigset_t heldSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : HeldSignals::kSignals) sigaddset(&set, signal);
    return set;
}

}  // namespace

HeldSignals::HeldSignals() : turn_(gTurn) {
    const sigset_t held = heldSet();
    pthread_sigmask(SIG_BLOCK, &held, &previousMask_);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        gArrived[i].store(false);
        if (::sigaction(kSignals[i], nullptr, &previousActions_[i]) != 0) continue;
        // An ignored signal stays ignored: there is nothing to act on later.
        if (!(previousActions_[i].sa_flags & SA_SIGINFO) &&
            previousActions_[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction note {};
        note.sa_handler = noteArrival;
        note.sa_mask = held;
        note.sa_flags = SA_RESTART;  // the other threads' calls go on as if nothing came
        caught_[i] = ::sigaction(kSignals[i], &note, nullptr) == 0;
    }
}

HeldSignals::~HeldSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (!caught_[i]) continue;
        ::sigaction(kSignals[i], &previousActions_[i], nullptr);
        // Still blocked here: it waits, pending, for the mask below.
        if (gArrived[i].exchange(false)) ::pthread_kill(::pthread_self(), kSignals[i]);
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace tunewright
