/*
 * Keeps timers on a clock that moves only when advance() is called. The queue is ordered by due
 * time and then id, so timers due together run in the order they were set, and mDue finds a
 * timer's queue key for cancel().
 */
#include "service/VirtualTimers.h"

#include <algorithm>

namespace server {

TimerId VirtualTimers::after(Duration delay, std::function<void()> callback) {
    const TimerId id = mNextId++;
    const TimePoint due = mNow + std::max(delay, Duration::zero());
    mQueue.emplace(std::make_pair(due, id), std::move(callback));
    mDue.emplace(id, due);
    return id;
}

void VirtualTimers::cancel(TimerId id) {
    auto found = mDue.find(id);
    if (found == mDue.end()) {
        return;
    }
    mQueue.erase(std::make_pair(found->second, id));
    mDue.erase(found);
}

void VirtualTimers::advance(Duration delay) {
    const TimePoint end = mNow + delay;
    while (!mQueue.empty() && mQueue.begin()->first.first <= end) {
        auto next = mQueue.begin();
        mNow = next->first.first;
        // Taken out and erased before the call, so the callback may set or cancel timers; a new
        // one due by end still runs in this loop.
        auto callback = std::move(next->second);
        mDue.erase(next->first.second);
        mQueue.erase(next);
        callback();
    }
    mNow = end;
}

} // namespace server
