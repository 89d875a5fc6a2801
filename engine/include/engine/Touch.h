#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

// One finger. Locations are in frame points with the origin at the bottom left.
class Touch : public Ref {
public:
    Touch() = default;
    void setTouchInfo(int id, const Vec2& location);
    int getId() const { return mId; }
    Vec2 getLocation() const { return mLocation; }
    Vec2 getPreviousLocation() const { return mPrevious; }
    Vec2 getStartLocation() const { return mStart; }
    Vec2 getDelta() const { return mLocation - mPrevious; }

private:
    int mId = 0;
    bool mStarted = false;
    Vec2 mLocation;
    Vec2 mPrevious;
    Vec2 mStart;
};

} // namespace engine
