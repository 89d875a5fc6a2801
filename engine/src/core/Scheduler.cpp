/*
 * Runs three kinds of work from update(): functions queued by other threads, then per-frame node
 * updates in priority order, then timers in scheduling order. Timers and updates share one set of
 * paused targets, and the mutex guards the function queue alone, so the rest must stay on one
 * thread. While `updating` is set, removal only flags an entry; compact() frees it at the end of
 * the frame, which keeps the loops' indexes and references valid. secondsUntilDue() reads the same
 * state to tell how long the caller may wait before the next update().
 */
#include "engine/Scheduler.h"

#include "EngineInternal.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// The wait secondsUntilDue() reports when no timer, update or function is waiting.
constexpr double NEVER_DUE = 1e9;

struct Timer {
    ScheduleCallback callback;
    void* target = nullptr;
    std::string key;
    double interval = 0;
    unsigned repeat = REPEAT_FOREVER;
    double delay = 0;
    double elapsed = 0;
    unsigned timesExecuted = 0;
    bool useDelay = false;
    bool removed = false;
};

struct UpdateEntry {
    Node* target;
    int priority;
    bool removed = false;
};

} // namespace

struct Scheduler::Impl {
    std::vector<std::unique_ptr<Timer>> timers; // firing order is scheduling order
    // Non-owning pointers into `timers`. They survive growth of that vector because each Timer has
    // its own heap allocation, and markRemoved() drops them before compact() frees the timer.
    std::unordered_map<void*, std::vector<Timer*>> byTarget;
    std::vector<UpdateEntry> updates;
    // Keyed by target, not by timer, so a target can be paused before anything is scheduled for
    // it.
    std::unordered_set<void*> paused;
    std::mutex functionsMutex;
    std::vector<std::function<void()>> functions;
    bool updating = false;
    bool needsCompaction = false;

    Timer* find(void* target, const std::string& key) const {
        auto it = byTarget.find(target);
        if (it == byTarget.end()) {
            return nullptr;
        }
        for (Timer* timer : it->second) {
            if (!timer->removed && timer->key == key) {
                return timer;
            }
        }
        return nullptr;
    }

    // Outside update() the timer is freed before this returns, so the caller must not touch it
    // afterwards. During update() it stays allocated until the closing compact().
    void markRemoved(Timer* timer) {
        timer->removed = true;
        auto it = byTarget.find(timer->target);
        if (it != byTarget.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), timer), list.end());
            if (list.empty()) {
                byTarget.erase(it);
            }
        }
        needsCompaction = true;
        if (!updating) {
            compact();
        }
    }

    void compact() {
        if (!needsCompaction) {
            return;
        }
        // The callback may own captured objects: destroy it outside any iteration.
        std::vector<std::unique_ptr<Timer>> dead;
        // The stable partition keeps the survivors in scheduling order, which is also their firing
        // order.
        auto alive = std::stable_partition(timers.begin(), timers.end(),
                                           [](const std::unique_ptr<Timer>& t) { return !t->removed; });
        std::move(alive, timers.end(), std::back_inserter(dead));
        timers.erase(alive, timers.end());
        updates.erase(
            std::remove_if(updates.begin(), updates.end(), [](const UpdateEntry& e) { return e.removed; }),
            updates.end());
        needsCompaction = false;
    }

    bool isPaused(void* target) const { return !paused.empty() && paused.count(target) != 0; }

    void fire(Timer& timer, double dt) {
        ++timer.timesExecuted;
        // `repeat` counts the runs after the first: with repeat 2, runs 1 and 2 are not above 2
        // but run 3 is, so the callback fires three times.
        const bool last = timer.repeat != REPEAT_FOREVER && timer.timesExecuted > timer.repeat;
        // Keep the callback alive even if it unschedules itself.
        ScheduleCallback callback = timer.callback;
        // Removed before the call, so a callback that schedules the same key again gets a fresh
        // timer instead of changing this finished one.
        if (last) {
            markRemoved(&timer);
        }
        callback(float(dt));
    }

    void step(Timer& timer, double dt) {
        timer.elapsed += dt;
        if (timer.useDelay) {
            if (timer.elapsed + detail::TIME_EPSILON >= timer.delay) {
                const double fired = timer.elapsed;
                // Time beyond the delay counts toward the first interval: a delay of 1 reached at
                // 1.25 fires with 1.25 and leaves 0.25.
                timer.elapsed -= timer.delay;
                timer.useDelay = false;
                fire(timer, fired);
            }
            return;
        }
        // A zero interval fires on every step and passes all the time gathered since the last run.
        if (timer.interval <= 0) {
            const double fired = timer.elapsed;
            timer.elapsed = 0;
            fire(timer, fired);
            return;
        }
        // Fires at most once a step. An interval of 0.5 with 1.25 elapsed fires with 1.25 and
        // keeps 0.75, so the timer is due again on the next step.
        if (timer.elapsed + detail::TIME_EPSILON >= timer.interval) {
            const double fired = timer.elapsed;
            timer.elapsed -= timer.interval;
            // The epsilon can let a timer fire slightly early, which would leave a small negative
            // remainder.
            if (timer.elapsed < 0) {
                timer.elapsed = 0;
            }
            fire(timer, fired);
        }
    }
};

Scheduler::Scheduler() : mImpl(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::schedule(const ScheduleCallback& callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) {
        return;
    }
    // Passing false does not resume a target that is already paused; that takes resumeTarget().
    if (paused) {
        mImpl->paused.insert(target);
    }
    // Rescheduling a live key changes its interval, repeat and callback in place. Elapsed time,
    // run count and any pending delay carry on, and the new delay is ignored.
    if (Timer* existing = mImpl->find(target, key)) {
        existing->interval = std::max(0.0f, interval);
        existing->repeat = repeat;
        existing->callback = callback;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->useDelay = delay > 0;
    mImpl->byTarget[target].push_back(timer.get());
    mImpl->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = mImpl->find(target, key)) {
        mImpl->markRemoved(timer);
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = mImpl->byTarget.find(target);
    if (it != mImpl->byTarget.end()) {
        // A copy, because markRemoved() erases from the original list and drops the map entry once
        // it is empty.
        const std::vector<Timer*> list = it->second;
        for (Timer* timer : list) {
            mImpl->markRemoved(timer);
        }
    }
    unscheduleUpdate(static_cast<Node*>(target));
    // Otherwise a later object allocated at the same address would start out paused.
    mImpl->paused.erase(target);
}

// Functions queued by performFunctionInMainThread() are kept and still run at the next update().
void Scheduler::unscheduleAll() {
    for (auto& timer : mImpl->timers) {
        timer->removed = true;
    }
    for (auto& entry : mImpl->updates) {
        entry.removed = true;
    }
    mImpl->byTarget.clear();
    mImpl->paused.clear();
    mImpl->needsCompaction = true;
    if (!mImpl->updating) {
        mImpl->compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return mImpl->find(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (paused) {
        mImpl->paused.insert(target);
    }
    // A target has one live entry at most; asking again leaves its first priority unchanged.
    for (auto& entry : mImpl->updates) {
        if (entry.target == target && !entry.removed) {
            return;
        }
    }
    auto& updates = mImpl->updates;
    // Stops at the first larger priority, so equal priorities run in the order they were added: a
    // new 0 among 0, 0, 5 goes just before the 5.
    auto pos = std::find_if(updates.begin(), updates.end(),
                            [&](const UpdateEntry& e) { return e.priority > priority; });
    // Inserting mid-iteration would shift entries; append instead and let order settle next frame.
    if (mImpl->updating) {
        updates.push_back({target, priority});
    } else {
        updates.insert(pos, {target, priority});
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& entry : mImpl->updates) {
        if (entry.target == target && !entry.removed) {
            entry.removed = true;
            mImpl->needsCompaction = true;
        }
    }
    if (!mImpl->updating) {
        mImpl->compact();
    }
}

void Scheduler::pauseTarget(void* target) {
    mImpl->paused.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    mImpl->paused.erase(target);
}

bool Scheduler::isTargetPaused(void* target) const {
    return mImpl->isPaused(target);
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    {
        std::lock_guard<std::mutex> lock(mImpl->functionsMutex);
        mImpl->functions.push_back(std::move(function));
    }
    detail::wakeMainThread();
}

size_t Scheduler::getTimerCount() const {
    size_t count = 0;
    for (const auto& timer : mImpl->timers) {
        count += timer->removed ? 0 : 1;
    }
    return count;
}

double Scheduler::secondsUntilDue() const {
    {
        std::lock_guard<std::mutex> lock(mImpl->functionsMutex);
        if (!mImpl->functions.empty()) {
            return 0;
        }
    }
    // A live per-frame update needs every frame, so there is no time to wait.
    for (const UpdateEntry& entry : mImpl->updates) {
        if (!entry.removed && !mImpl->isPaused(entry.target)) {
            return 0;
        }
    }
    double soonest = NEVER_DUE;
    for (const auto& timer : mImpl->timers) {
        if (timer->removed || mImpl->isPaused(timer->target)) {
            continue;
        }
        const double period = timer->useDelay ? timer->delay : timer->interval;
        if (period <= 0 || mTimeScale <= 0) {
            return 0;
        }
        // Timers count scaled time, so the rest is divided by the scale to get real seconds:
        // period 2, elapsed 1 and scale 0.5 give 2 seconds.
        soonest = std::min(soonest, std::max(0.0, (period - timer->elapsed) / double(mTimeScale)));
    }
    return soonest;
}

void Scheduler::update(float frameDt) {
    const double dt = double(frameDt) * mTimeScale;
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(mImpl->functionsMutex);
        // Run outside the lock, so a function may queue another without deadlocking; that one
        // waits for the next update().
        functions.swap(mImpl->functions);
    }
    for (auto& function : functions) {
        function();
    }

    mImpl->updating = true;
    const size_t updateCount = mImpl->updates.size();
    for (size_t i = 0; i < updateCount && i < mImpl->updates.size(); ++i) {
        // Copied because the node's update may schedule another one, and the append can reallocate
        // the vector.
        const UpdateEntry entry = mImpl->updates[i];
        if (!entry.removed && !mImpl->isPaused(entry.target)) {
            entry.target->update(float(dt));
        }
    }
    // Timers scheduled during this frame start counting next frame.
    const size_t timerCount = mImpl->timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        // The reference holds even if a callback schedules or removes timers: growth moves only
        // the owning pointers, and nothing is freed while `updating` is set.
        Timer& timer = *mImpl->timers[i];
        if (!timer.removed && !mImpl->isPaused(timer.target)) {
            mImpl->step(timer, dt);
        }
    }
    mImpl->updating = false;
    mImpl->compact();
}

} // namespace engine
