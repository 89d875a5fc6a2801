#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace server {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Duration = Clock::duration;
using TimerId = uint64_t;

// The service's sense of time: the server runs on the real clock, tests on a virtual one. Every
// callback runs on the thread that runs the service.
class Timers {
public:
    virtual ~Timers() = default;
    virtual TimePoint now() const = 0;
    virtual TimerId after(Duration delay, std::function<void()> callback) = 0;
    // A timer that already ran or was cancelled is ignored.
    virtual void cancel(TimerId id) = 0;
};

} // namespace server
