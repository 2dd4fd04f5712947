// The stop signals held while a playlist is copied over the old one: acted on when the guard
// goes, with the disposition the process had, whichever thread the kernel handed them to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "ChildProcess.h"
#include "HeldSignals.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using namespace test;

TEST(HeldSignals, AStopThatArrivesWhileHeldEndsTheProcessOnceTheGuardGoes) {
    TempDir tree;
    const std::string marker = tree.path("held-to-the-end");
    const struct {
        const char* name;
        bool anotherThread;  // one that blocks no signal, as a toolkit's thread
        bool ignored;        // the process ignores the signal
    } cases[] = {
        {"one thread", false, false},
        {"another thread that blocks nothing", true, false},
        {"an ignored signal", true, true},
    };
    for (const auto& c : cases) {
        for (const int signal : HeldSignals::kSignals) {
            const std::string what = std::string(c.name) + ", " + strsignal(signal);
            fs::remove(marker);
            int wake[2];
            ASSERT_EQ(pipe(wake), 0);
            const ChildOutcome outcome = inChild([&] {
                const rlimit noCore{0, 0};
                setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT's default would dump one
                if (c.ignored) ::signal(signal, SIG_IGN);
                std::thread other;
                if (c.anotherThread)
                    other = std::thread([&] {
                        char byte;
                        if (read(wake[0], &byte, 1) < 0) return;
                    });
                {
                    const HeldSignals held;
                    kill(getpid(), signal);  // to the process: any thread that does not block it
                    tree.file("held-to-the-end");
                }
                if (other.joinable()) {
                    if (write(wake[1], "x", 1) != 1) return std::string("cannot wake the thread");
                    other.join();
                }
                return std::string("went on");
            });
            close(wake[0]);
            close(wake[1]);
            EXPECT_TRUE(fs::exists(marker)) << what << ": stopped while held";
            EXPECT_EQ(outcome.signal, c.ignored ? 0 : signal) << what;
            EXPECT_EQ(outcome.report, c.ignored ? "went on" : "") << what;
        }
    }
}

}  // namespace
}  // namespace tunewright
