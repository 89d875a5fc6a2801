/*
 * Declares a tournament loop that pairs an asio io_context with the single thread running it.
 * Callers hand it work through post() and timers through after(), and stop() ends it for good:
 * later posts are dropped.
 */
#pragma once

#include "TournamentLoop.h"

#include <memory>
#include <thread>
#include <unordered_map>

// A network thread with its own io_context, started at the first post; real time.
class AsioTournamentLoop : public TournamentLoop {
public:
    AsioTournamentLoop();
    ~AsioTournamentLoop() override;
    AsioTournamentLoop(const AsioTournamentLoop&) = delete;
    AsioTournamentLoop& operator=(const AsioTournamentLoop&) = delete;

    void post(std::function<void()> work) override;
    Clock::time_point now() const override { return Clock::now(); }
    TimerId after(Clock::duration delay, std::function<void()> work) override;
    void cancel(TimerId id) override;
    void stop(std::function<void()> last) override;
    asio::io_context* io() override { return mIo.get(); }

private:
    struct Timer;
    struct Busy;

    // Declared first so that it is destroyed last: the work guard and the timers refer to it.
    std::unique_ptr<asio::io_context> mIo;
    std::unique_ptr<Busy> mBusy;
    std::thread mThread;
    bool mStopped = false;
    TimerId mNextTimer = 1;
    std::unordered_map<TimerId, std::unique_ptr<Timer>> mTimers;
};
