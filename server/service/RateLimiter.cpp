/*
 * Refills from the time elapsed since the previous call, so no timer is needed.
 */
#include "service/RateLimiter.h"

#include <algorithm>

namespace server {

bool RateLimiter::take(TimePoint now) {
    const double elapsed = std::chrono::duration<double>(now - mLast).count();
    mLast = now;
    // A clock that steps back adds nothing; at rate 2, half a second adds one token.
    mTokens = std::min(mBurst, mTokens + std::max(0.0, elapsed) * mRate);
    if (mTokens < 1.0) {
        return false;
    }
    mTokens -= 1.0;
    return true;
}

} // namespace server
