/*
 * Keeps a list of observers and calls those whose name, and object if they gave one, match a post.
 * postNotification() runs callbacks at once on the calling thread, while postFromAnyThread() only
 * queues a name and payload under a mutex until drainPending() posts them. The observer list has
 * no lock of its own. Removal during a post only flags entries, and the outermost post erases them
 * once mDispatchDepth is back to zero.
 */
#include "engine/NotificationCenter.h"

#include "EngineInternal.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(void* target, const NotificationCallback& callback,
                                     const std::string& name, Ref* object) {
    // The duplicate test looks at target and name alone, so a second registration that differs
    // just in callback or object is ignored.
    if (hasObserver(target, name)) {
        return;
    }
    mObservers.push_back({target, callback, name, object});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (Observer& observer : mObservers) {
        if (observer.target == target && observer.name == name) {
            observer.removed = true;
        }
    }
    // Erasing while a post is running would shift the entries its index loop has still to visit.
    if (mDispatchDepth == 0) {
        std::erase_if(mObservers, [](const Observer& o) { return o.removed; });
    }
}

int NotificationCenter::removeAllObservers(void* target) {
    int count = 0;
    for (Observer& observer : mObservers) {
        if (observer.target == target && !observer.removed) {
            observer.removed = true;
            ++count;
        }
    }
    if (mDispatchDepth == 0) {
        std::erase_if(mObservers, [](const Observer& o) { return o.removed; });
    }
    return count;
}

bool NotificationCenter::hasObserver(void* target, const std::string& name) const {
    return std::any_of(mObservers.begin(), mObservers.end(),
                       [&](const Observer& o) { return !o.removed && o.target == target && o.name == name; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++mDispatchDepth;
    // Observers added by a callback hear the next post, not this one.
    const size_t count = mObservers.size();
    for (size_t i = 0; i < count && i < mObservers.size(); ++i) {
        if (mObservers[i].removed || mObservers[i].name != name) {
            continue;
        }
        // An observer registered with a null object hears the name from every sender.
        if (mObservers[i].object && mObservers[i].object != object) {
            continue;
        }
        // Copied because the callback may add observers, and a growing vector would destroy the
        // function while it runs.
        NotificationCallback callback = mObservers[i].callback;
        if (callback) {
            callback(object);
        }
    }
    if (--mDispatchDepth == 0) {
        std::erase_if(mObservers, [](const Observer& o) { return o.removed; });
    }
}

void NotificationCenter::postFromAnyThread(const std::string& name, std::shared_ptr<void> payload) {
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue.emplace_back(name, std::move(payload));
    }
    detail::wakeMainThread();
}

size_t NotificationCenter::drainPending() {
    std::vector<std::pair<std::string, std::shared_ptr<void>>> pending;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // Swapping keeps the lock short and lets callbacks queue more without deadlocking; what
        // they queue waits for the next drain.
        pending.swap(mQueue);
    }
    for (auto& [name, payload] : pending) {
        mCurrentPayload = payload;
        // The payload travels as the object pointer; observers that expect one cast it back.
        postNotification(name, static_cast<Ref*>(payload.get()));
        mCurrentPayload.reset();
    }
    return pending.size();
}

size_t NotificationCenter::pendingCount() const {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mQueue.size();
}

} // namespace engine
