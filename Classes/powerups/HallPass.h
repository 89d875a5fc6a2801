#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine
class Carrier;
class PlayScreenHost;

// The hall pass, shown as a book: parked on the strike slot the next strike would take, it throws
// that one strike out and is used up.
class HallPass {
public:
    static constexpr const char* BOOK_NAME = "hallPassBook";
    static constexpr const char* BOOK_IMAGE = "Assets/book.png";

    HallPass(PlayScreenHost& host, Carrier& carrier);
    ~HallPass();
    HallPass(const HallPass&) = delete;
    HallPass& operator=(const HallPass&) = delete;

    // Makes the book icon (hidden) and finds the strike slots and the X.
    void attach(int z);
    void setHallPass(bool enabled) { mEnabled = enabled; }
    bool isHallPassEnabled() const { return mEnabled; }
    // Sets the pass and flies the book to its slot.
    void start();
    // A resumed level's pass: set, the book already on its slot.
    void restore();
    // The strike that the pass throws out: the bus carries the book across, the X spins away.
    void runHallPassAnimation();
    bool isAbsorbing() const { return mAbsorbing; }
    // The book shows while the pass waits (hidden on the pause panel).
    void showBook(bool shown);
    engine::Sprite* getBookIcon() const { return mBook.get(); }

private:
    engine::Node* targetMarker() const;
    void runInitialHallPassAnimation();
    void callbackUnloadBook();
    // The book on the strike slot the next strike would take.
    void placeBook();
    void startHallPassAnimation();
    void hallPassAnimationFinished();

    PlayScreenHost& mHost;
    Carrier& mCarrier;
    engine::RefPtr<engine::Sprite> mBook;
    engine::Node* mStrikes[3] = {}; // owned by the layout
    engine::Node* mBigX = nullptr;
    engine::Vec2 mBigXScale{1, 1};
    bool mEnabled = false;
    bool mAbsorbing = false;
};
