#include "EngineTournamentLoop.h"

#include "engine/Director.h"

#include <algorithm>

struct EngineTournamentLoop::Queue {
    // By due time, then by order of queueing.
    std::map<std::pair<Clock::time_point, TimerId>, std::function<void()>> due;
    std::map<TimerId, Clock::time_point> timers;
    TimerId nextId = 1;
    bool tickQueued = false;
    bool stopped = false;
};

EngineTournamentLoop::EngineTournamentLoop() : mQueue(std::make_shared<Queue>()) {}

EngineTournamentLoop::~EngineTournamentLoop() {
    // Its owners are going too: nothing queued runs any more.
    mQueue->stopped = true;
    auto dropped = std::move(mQueue->due);
    mQueue->due.clear();
    mQueue->timers.clear();
}

TournamentLoop::Clock::time_point EngineTournamentLoop::now() const {
    const double seconds = engine::Director::getInstance()->getTotalTime();
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

void EngineTournamentLoop::post(std::function<void()> work) {
    after(Clock::duration::zero(), std::move(work));
}

TournamentLoop::TimerId EngineTournamentLoop::after(Clock::duration delay, std::function<void()> work) {
    Queue& queue = *mQueue;
    const TimerId id = queue.nextId++;
    if (queue.stopped)
        return id;
    const Clock::time_point at = now() + std::max(delay, Clock::duration::zero());
    queue.due.emplace(std::make_pair(at, id), std::move(work));
    queue.timers.emplace(id, at);
    tickNextFrame();
    return id;
}

void EngineTournamentLoop::cancel(TimerId id) {
    Queue& queue = *mQueue;
    const auto found = queue.timers.find(id);
    if (found == queue.timers.end())
        return;
    queue.due.erase(std::make_pair(found->second, id));
    queue.timers.erase(found);
}

void EngineTournamentLoop::stop(std::function<void()> last) {
    if (mQueue->stopped)
        return;
    // As a thread's loop would: what was due by now runs first, then last.
    tick(false);
    if (last)
        last();
    mQueue->stopped = true;
    // What is dropped may own things that cancel their timers as they go: take it out first.
    auto dropped = std::move(mQueue->due);
    mQueue->due.clear();
    mQueue->timers.clear();
    dropped.clear();
}

void EngineTournamentLoop::tickNextFrame() {
    if (mQueue->tickQueued)
        return;
    mQueue->tickQueued = true;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [this, alive = std::weak_ptr<Queue>(mQueue)] {
            const std::shared_ptr<Queue> queue = alive.lock();
            if (!queue)
                return;
            queue->tickQueued = false;
            tick(true);
        });
}

// Runs what is due by this frame's time and was queued before the frame began; what that work
// queues waits for the next frame, so an exchange between the two sides never spins in one frame.
void EngineTournamentLoop::tick(bool again) {
    const std::shared_ptr<Queue> keep = mQueue;
    Queue& queue = *keep;
    const Clock::time_point at = now();
    const TimerId lastQueued = queue.nextId;
    while (!queue.stopped && !queue.due.empty()) {
        auto next = queue.due.begin();
        if (next->first.first > at)
            break;
        // Queued during this tick, so due at this very time and behind every older one due.
        if (next->first.second >= lastQueued)
            break;
        std::function<void()> work = std::move(next->second);
        queue.timers.erase(next->first.second);
        queue.due.erase(next);
        work();
    }
    if (again && !queue.stopped && !queue.due.empty())
        tickNextFrame();
}
