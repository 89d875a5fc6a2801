/*
 * The first report sets start, previous and current alike; later ones move current into previous
 * first.
 */
#include "engine/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location) {
    mId = id;
    if (!mStarted) {
        mStarted = true;
        mStart = location;
        mPrevious = location;
    } else {
        mPrevious = mLocation;
    }
    mLocation = location;
}

} // namespace engine
