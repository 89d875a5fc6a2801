/*
 * Pairs waiting players within one process, answering through done before each call returns; an
 * offer is queued only when nobody waits, so at most one entry is held.
 */
#include "service/MatchQueue.h"

#include <algorithm>

namespace server {

void LocalMatchQueue::offer(const QueueEntry& entry, std::function<void(std::optional<QueueEntry>)> done) {
    if (mWaiting.empty()) {
        mWaiting.push_back(entry);
        done(std::nullopt);
        return;
    }
    // Taken out before done runs, so a callback that comes back to the queue finds it already
    // updated.
    QueueEntry partner = mWaiting.front();
    mWaiting.erase(mWaiting.begin());
    done(std::move(partner));
}

void LocalMatchQueue::withdraw(const QueueEntry& entry, std::function<void(bool)> done) {
    auto found = std::find(mWaiting.begin(), mWaiting.end(), entry);
    const bool removed = found != mWaiting.end();
    if (removed) {
        mWaiting.erase(found);
    }
    done(removed);
}

} // namespace server
