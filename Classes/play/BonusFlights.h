#pragma once

#include "play/PlayNodes.h"

#include "engine/Ref.h"

#include <cstddef>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

// What a found word pays, shown: an apple flying from the word's slot to the locker with its count,
// and the rising "+5000" of a cleared bank.
class BonusFlights {
public:
    // Where the "+5000" ends its rise, as a share of the visible height.
    static constexpr float LEVEL_BONUS_HEIGHT = 0.6f;

    explicit BonusFlights(PlayNodes& nodes);
    ~BonusFlights();
    BonusFlights(const BonusFlights&) = delete;
    BonusFlights& operator=(const BonusFlights&) = delete;

    // The apple and the "+5000", hidden.
    void create();
    // On the screen, above the board at z.
    void addTo(engine::Node* screen, int z);
    // The apples the wordCount-th word paid fly from its slot to the locker.
    void flyApples(int apples, size_t wordCount);
    void riseLevelBonus();

    engine::Sprite* appleImage() const { return mApple.get(); }
    engine::Label* appleLabel() const { return mAppleLabel; }
    engine::Label* levelBonusLabel() const { return mLevelBonus.get(); }

private:
    PlayNodes& mNodes;
    engine::Node* mScreen = nullptr; // the screen owns the flights
    engine::RefPtr<engine::Sprite> mApple;
    engine::Label* mAppleLabel = nullptr; // child of the apple
    engine::RefPtr<engine::Label> mLevelBonus;
};
