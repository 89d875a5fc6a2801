/*
 * Runs callbacks after a delay, keeping each Asio timer in mTimers under a fresh id until it fires
 * or is cancelled.
 */
#include "service/AsioTimers.h"

namespace server {

AsioTimers::~AsioTimers() {
    for (auto& [id, timer] : mTimers) {
        timer->cancel();
    }
}

TimerId AsioTimers::after(Duration delay, std::function<void()> callback) {
    const TimerId id = mNextId++;
    auto timer = std::make_unique<asio::steady_timer>(mIo, delay);
    timer->async_wait([this, id, callback = std::move(callback)](const asio::error_code& error) {
        if (error) {
            return; // cancelled; the entry is gone already
        }
        // Erased before the callback runs, so a callback that cancels its own id finds nothing and
        // does no harm.
        mTimers.erase(id);
        callback();
    });
    mTimers.emplace(id, std::move(timer));
    return id;
}

void AsioTimers::cancel(TimerId id) {
    auto found = mTimers.find(id);
    if (found == mTimers.end()) {
        return;
    }
    found->second->cancel();
    mTimers.erase(found);
}

} // namespace server
