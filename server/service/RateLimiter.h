#pragma once

#include "service/Timers.h"

namespace server {

// A token bucket: rate tokens a second, at most burst saved up; each message takes one.
class RateLimiter {
public:
    RateLimiter(double rate, double burst, TimePoint now)
        : mRate(rate), mBurst(burst), mTokens(burst), mLast(now) {}

    bool take(TimePoint now);

private:
    double mRate;
    double mBurst;
    double mTokens;
    TimePoint mLast;
};

} // namespace server
