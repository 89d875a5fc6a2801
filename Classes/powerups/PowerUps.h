#pragma once

#include "app/GamesCatalog.h"
#include "dialogs/MessageDialog.h"
#include "model/Consumables.h"
#include "model/PowerUpEffects.h"
#include "powerups/BellCountdown.h"
#include "powerups/BusTimelines.h"
#include "powerups/Carrier.h"
#include "powerups/HallPass.h"

#include <array>

namespace engine {
class AnimationManager;
class Label;
class Node;
} // namespace engine
class CustomSprite;
class PlayScreenHost;

// The seven power-up tiles beside the board: what each spends, when it may be used, its effect on
// the round and the refusal that says why not.
class PowerUps {
public:
    static constexpr int NUM_TILES = 7;
    static constexpr uint8_t DISABLED_OPACITY = 15;
    struct TileEntry {
        Consumables::Item item;
        const char* tile;
        const char* count;
        const char* helpCount;
        GamesCatalog::Achievement achievement;
    };
    static const std::array<TileEntry, NUM_TILES> TILES;

    explicit PowerUps(PlayScreenHost& host);
    PowerUps(const PowerUps&) = delete;
    PowerUps& operator=(const PowerUps&) = delete;

    // Binds the tiles and labels and puts the bus and the book on the screen.
    void attach(int carrierZ, int bookZ);
    void setAnimationManager(engine::AnimationManager* manager) { mTimelines.setAnimationManager(manager); }
    // The seven tiles, for the screen's touch listener.
    std::array<engine::Node*, NUM_TILES> tileNodes() const;
    // A touch ending on node; false when node is not a power-up tile.
    bool handleTouch(engine::Node* node);
    // Nothing modal is up: no locker, dialog, X or help, and no bus on its way.
    bool canUsePowerUps() const;

    bool useHint();
    bool useTutor();
    bool shuffle();
    bool eraser();
    bool useSchoolBus();
    bool useHallPass();
    // The bell has no method of its own on the tile: spends it and starts the countdown.
    void useBell();
    bool basicHint();
    // The first longest bank word not found yet and not the required word; "" when none is left.
    std::string longestWordToHint() const;
    bool requiredWordHint();
    void performShuffle();

    void runHintAnimation();
    void runShuffleAnimation();
    void runBellAnimation();
    void runEraserAnimation();

    // What is paid for and still in effect, for the saved game.
    PowerUpEffects effectsInForce() const;
    // A resumed level gets back what was in effect when it was saved: the board's order and its
    // multipliers (when the saved order fits the bank), the hall pass waiting on its slot, the
    // bell's ticks left (counting again when the level's clock would start).
    void restoreEffects(const PowerUpEffects& effects);
    bool isEraserInFlight() const { return mEraserInFlight; }

    void refreshSupplies();
    void highlightItem(bool on, Consumables::Item item);
    void highlightTimer(float dt);
    void resetHintTile();
    void resetTutorTile();
    void resetShuffleTile();

    HallPass& getHallPass() { return mHallPass; }
    const HallPass& getHallPass() const { return mHallPass; }
    BellCountdown& getBell() { return mBell; }
    const BellCountdown& getBell() const { return mBell; }
    BusTimelines& getTimelines() { return mTimelines; }
    Carrier& getCarrier() { return mCarrier; }
    CustomSprite* tileFor(Consumables::Item item) const;

private:
    bool hasItem(Consumables::Item item) const;
    void spend(Consumables::Item item);
    void refuse(LockerDialogPair pair);
    void unlockAchievement(Consumables::Item item) const;
    void disableHintTiles();
    void resetTile(CustomSprite* tile);
    bool hintTilesEnabled() const;
    void driveAcrossBoard(const std::string& picture, int tag, float startY, float endY,
                          std::vector<engine::FiniteTimeAction*> after);

    PlayScreenHost& mHost;
    Carrier mCarrier;
    HallPass mHallPass;
    BellCountdown mBell;
    BusTimelines mTimelines;
    // Owned by the layout
    std::array<CustomSprite*, NUM_TILES> mTiles{};
    std::array<engine::Label*, NUM_TILES> mCounts{};
    std::array<engine::Label*, NUM_TILES> mHelpCounts{};
    bool mEraserInFlight = false; // spent, its strike not yet taken off
};
