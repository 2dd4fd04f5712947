/*
 * Runs one playlist on a worker thread, relays its snapshots to the window as queued calls, and
 * queues the ended call after them, whether the run finished, was stopped or failed.
 */
#include "BackgroundRun.h"

#include <exception>
#include <utility>

#include "RunStatusText.h"

BackgroundRun::BackgroundRun(tunewright::PlaylistRequest request, wxEvtHandler& window,
                             Progressed progressed, Ended ended)
    : window_(window),
      progressed_(std::move(progressed)),
      ended_(std::move(ended)),
      thread_([this](std::stop_token stop,
                     tunewright::PlaylistRequest r) { work(std::move(stop), std::move(r)); },
              std::move(request)) {}

BackgroundRun::~BackgroundRun() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void BackgroundRun::work(std::stop_token stop, tunewright::PlaylistRequest request) {
    // Ties request_stop, from stop() or the destructor, to the token that runPlaylist is given.
    request.stop = std::move(stop);
    RunRelay relay([this](const RunSnapshot& snapshot) {
        window_.CallAfter([progressed = progressed_, snapshot] { progressed(snapshot); });
    });
    RunEnd end;
    try {
        const tunewright::RunSummary summary = tunewright::runPlaylist(request, relay);
        end.status = finishedText(summary, request.output);
    } catch (const tunewright::RunStoppedError& e) {
        end.status = e.what();
        end.stopped = true;
    } catch (const std::exception& e) {
        // runPlaylist throws only RunErrors; the message itself may fail for want of memory.
        end.status = e.what();
    }
    end.counter = relay.last().counter;
    // The queued call owns copies of the callback and the result, so it stays valid even when it
    // destroys this object, as MyMiniFrame::runEnded does.
    window_.CallAfter([ended = ended_, end] { ended(end); });
}
