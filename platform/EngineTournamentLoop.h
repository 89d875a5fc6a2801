#pragma once

#include "TournamentLoop.h"

#include <map>
#include <memory>
#include <utility>

// The game's main loop as the tournament loop: work and timers run at the start of a frame, on
// the engine's clock (the Director's time), so under the virtual clock of a headless run a
// tournament's minutes pass as fast as frames are stepped, and no thread is needed. Everything,
// post() included, is called on the main thread. stop() runs what is due first, as a thread's
// loop would; destroyed without stop(), it runs nothing more.
class EngineTournamentLoop : public TournamentLoop {
public:
    EngineTournamentLoop();
    ~EngineTournamentLoop() override;
    EngineTournamentLoop(const EngineTournamentLoop&) = delete;
    EngineTournamentLoop& operator=(const EngineTournamentLoop&) = delete;

    void post(std::function<void()> work) override;
    Clock::time_point now() const override;
    TimerId after(Clock::duration delay, std::function<void()> work) override;
    void cancel(TimerId id) override;
    void stop(std::function<void()> last) override;

private:
    struct Queue;

    void tickNextFrame();
    // Runs what is due; again: and asks for the next frame while anything waits.
    void tick(bool again);

    // Shared with the frame callbacks already queued, which do nothing once the loop is gone.
    std::shared_ptr<Queue> mQueue;
};
