#pragma once

#include "engine/Ref.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

using NotificationCallback = std::function<void(Ref* object)>;

// Named observers on the main thread. postNotification delivers at once; postFromAnyThread
// queues (copying the payload) and the Director delivers the queue at the start of the next frame.
class NotificationCenter {
public:
    static NotificationCenter& getInstance();

    // object, when not null, filters: only posts with that object reach the observer.
    void addObserver(void* target, const NotificationCallback& callback, const std::string& name,
                     Ref* object = nullptr);
    void removeObserver(void* target, const std::string& name);
    int removeAllObservers(void* target);
    bool hasObserver(void* target, const std::string& name) const;
    void postNotification(const std::string& name, Ref* object = nullptr);

    // Thread-safe. payload is kept alive until delivered and handed to observers as the object
    // (its raw pointer, cast back by observers that expect one; currentPayload() gives it typed).
    void postFromAnyThread(const std::string& name, std::shared_ptr<void> payload = nullptr);
    // Called by the Director on the main thread; returns how many were delivered.
    size_t drainPending();
    // The payload of the notification being delivered by drainPending (nullptr otherwise).
    std::shared_ptr<void> currentPayload() const { return mCurrentPayload; }
    size_t pendingCount() const;

private:
    NotificationCenter() = default;
    struct Observer {
        void* target;
        NotificationCallback callback;
        std::string name;
        Ref* object;
        bool removed = false;
    };
    std::vector<Observer> mObservers;
    mutable std::mutex mQueueMutex;
    std::vector<std::pair<std::string, std::shared_ptr<void>>> mQueue;
    std::shared_ptr<void> mCurrentPayload;
    int mDispatchDepth = 0;
};

} // namespace engine
