#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
} // namespace engine

// The school bus that drives across the screen carrying a power-up's picture while its effect
// plays out. One trip at a time.
class Carrier {
public:
    // Tags of the picture riding on the bus.
    enum PictureTag {
        SHUFFLE_TAG = 1,
        HINT_TAG = 2,
        ERASER_TAG = 4,
        BELL_TAG = 5,
        HALL_PASS_TAG = 6,
        NO_TAG = 7
    };
    static constexpr const char* NODE_NAME = "carrier";
    static constexpr float CROSSING_SECONDS = 1.0f;

    Carrier();
    ~Carrier();
    Carrier(const Carrier&) = delete;
    Carrier& operator=(const Carrier&) = delete;

    // Makes the bus (hidden) and puts it on the screen.
    void attach(engine::Node* screen, int z);
    // Loads picture onto the bus (tagged), places it at from, drives it to to in one second, then
    // runs the steps that follow; the trip ends with them.
    void drive(const std::string& picture, int tag, const engine::Vec2& from, const engine::Vec2& to,
               std::vector<engine::FiniteTimeAction*> after);
    // Takes the tagged picture off the bus.
    void animationFinished();
    bool isBusy() const { return mBusy; }
    int getTag() const { return mTag; }
    float getWidth() const;
    engine::Sprite* getSprite() const { return mSprite.get(); }
    engine::Node* getScreen() const { return mScreen; }

private:
    void endTrip();

    engine::RefPtr<engine::Sprite> mSprite;
    engine::Node* mScreen = nullptr;
    int mTag = NO_TAG;
    bool mBusy = false;
};
