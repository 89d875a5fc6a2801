/*
 * Runs posted work and timers on one thread that drives an asio io_context. The first post()
 * starts that thread. after() and cancel() change mTimers, which has no lock, so they belong in
 * work running on the thread itself. stop() queues the shutdown behind the work already posted and
 * waits for the thread to end.
 */
#include "AsioTournamentLoop.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

struct AsioTournamentLoop::Timer {
    explicit Timer(asio::io_context& io) : timer(io) {}
    asio::steady_timer timer;
};

// Keeps run() going while nothing is queued, until stop().
struct AsioTournamentLoop::Busy {
    explicit Busy(asio::io_context& io) : guard(io.get_executor()) {}
    asio::executor_work_guard<asio::io_context::executor_type> guard;
};

AsioTournamentLoop::AsioTournamentLoop() : mIo(std::make_unique<asio::io_context>(1)) {}

AsioTournamentLoop::~AsioTournamentLoop() {
    stop({});
}

void AsioTournamentLoop::post(std::function<void()> work) {
    if (mStopped)
        return;
    if (!mThread.joinable()) {
        mBusy = std::make_unique<Busy>(*mIo);
        mThread = std::thread([io = mIo.get()] { io->run(); });
    }
    asio::post(*mIo, std::move(work));
}

TournamentLoop::TimerId AsioTournamentLoop::after(Clock::duration delay, std::function<void()> work) {
    const TimerId id = mNextTimer++;
    auto timer = std::make_unique<Timer>(*mIo);
    timer->timer.expires_after(delay);
    timer->timer.async_wait([this, id, work = std::move(work)](const asio::error_code& error) {
        if (error)
            return;
        // The entry goes first, so work() can set a new timer or cancel this id without touching
        // the spent one.
        mTimers.erase(id);
        work();
    });
    mTimers.emplace(id, std::move(timer));
    return id;
}

void AsioTournamentLoop::cancel(TimerId id) {
    mTimers.erase(id); // a steady_timer's destructor cancels its wait
}

void AsioTournamentLoop::stop(std::function<void()> last) {
    if (mStopped)
        return;
    mStopped = true;
    // No thread means that nothing was posted, so there is nothing to drain and last is not run.
    if (!mThread.joinable())
        return;
    asio::post(*mIo, [this, last = std::move(last)] {
        if (last)
            last();
        mTimers.clear();
        mBusy.reset();
        mIo->stop();
    });
    mThread.join();
}
