#pragma once

#include "service/Timers.h"

#include <map>
#include <utility>

namespace server {

// A clock that moves only when told: tests step a tournament's minutes in microseconds.
class VirtualTimers : public Timers {
public:
    TimePoint now() const override { return mNow; }
    TimerId after(Duration delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    // Runs every timer due within delay, in time order, moving the clock to each.
    void advance(Duration delay);
    size_t pending() const { return mQueue.size(); }

private:
    TimePoint mNow{};
    TimerId mNextId = 1;
    std::multimap<std::pair<TimePoint, TimerId>, std::function<void()>> mQueue;
    std::map<TimerId, TimePoint> mDue;
};

} // namespace server
