#pragma once

#include "engine/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Runs timed callbacks against targets. Owned by the Director; advanced once per frame with the
// frame's delta, so under the virtual clock every interval fires exactly on time.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 = every frame; repeat REPEAT_FOREVER or n extra runs after the first (n=0: once).
    void schedule(const ScheduleCallback& callback, void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, void* target) const;
    // update(dt) of a node every frame, before the timers; lower priority first.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Callback on the main thread at the start of the next frame (thread-safe).
    void performFunctionInMainThread(std::function<void()> function);

    void setTimeScale(float scale) { mTimeScale = scale; }
    float getTimeScale() const { return mTimeScale; }
    size_t getTimerCount() const;
    // Seconds until the scheduler next has work: 0 when something runs every frame (an update, a
    // timer without interval, a queued function), a very large number when nothing is scheduled.
    double secondsUntilDue() const;

    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    float mTimeScale = 1.0f;
};

} // namespace engine
