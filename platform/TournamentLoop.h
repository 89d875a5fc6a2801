#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace asio {
class io_context;
}

// Where the tournament client's protocol runs and whose clock it reads: a network thread of its
// own (a server over TCP), or the game's main loop on the engine's clock (the service run in the
// game, virtual time in a headless run). Work and timers run one at a time on the loop, never
// inside the call that queued them.
class TournamentLoop {
public:
    using Clock = std::chrono::steady_clock;
    using TimerId = uint64_t;

    virtual ~TournamentLoop() = default;
    // From the owner's thread: work runs soon on the loop.
    virtual void post(std::function<void()> work) = 0;
    // On the loop.
    virtual Clock::time_point now() const = 0;
    virtual TimerId after(Clock::duration delay, std::function<void()> work) = 0;
    // A timer that already ran or was cancelled is ignored.
    virtual void cancel(TimerId id) = 0;
    // From the owner's thread: work already due runs, then last, then nothing more; returns when
    // done.
    virtual void stop(std::function<void()> last) = 0;
    // The Asio context sockets run on; null on a loop without one.
    virtual asio::io_context* io() { return nullptr; }
};
