/*
 * Gathers pointers to the play screen's nodes in one struct, so that the classes driving the
 * screen work on the same picture. StrikeFlow, VersusPlay, ResumeChoices and the word entry read
 * them to show, hide, tint or relabel nodes. Every pointer starts out null and a null one stands
 * for a node the layout lacks, so test it before dereferencing.
 */
#pragma once

#include <array>

namespace engine {
class Label;
class MenuItem;
class Node;
class Sprite;
} // namespace engine
class CustomSprite;

// The play screen's nodes that its layout names and the screen itself drives; any may be missing
// (a layout without the name leaves it empty). Owned by the scene graph.
struct PlayNodes {
    // One index means one tile in all the per-tile arrays: entry 3 of the images, letters,
    // numbers, multipliers and both edge arrays is handed to the same Letter.
    static constexpr int NUM_TILES = 7;
    static constexpr int NUM_USED_WORD_SLOTS = 18;

    std::array<engine::Sprite*, NUM_TILES> tileImages{};
    std::array<engine::Label*, NUM_TILES> tileLetters{};
    std::array<engine::Label*, NUM_TILES> tileNumbers{};
    std::array<engine::Label*, NUM_TILES> tileMultipliers{};
    std::array<engine::Sprite*, NUM_TILES> edges{};
    std::array<engine::Sprite*, NUM_TILES> edgesB{};
    // Filled in the order words are found: the first word goes to index 0, the eighteenth to index
    // 17, and later words get no label.
    std::array<engine::Label*, NUM_USED_WORD_SLOTS> wordLabels{};
    engine::Sprite* strike1 = nullptr;
    engine::Sprite* strike2 = nullptr;
    engine::Sprite* strike3 = nullptr;
    // The marks ending in _2 belong to the opponent's panel and are hidden with it.
    engine::Sprite* strike1_2 = nullptr;
    engine::Sprite* strike2_2 = nullptr;
    engine::Sprite* strike3_2 = nullptr;
    // Its visibility also tells StrikeFlow whether a strike is on show.
    CustomSprite* bigX = nullptr;
    engine::Sprite* bigXUsed = nullptr;
    engine::Sprite* bigXInvalid = nullptr;
    engine::Sprite* bigXRequired = nullptr;
    engine::Sprite* bigXTwo = nullptr;
    engine::Label* gameTimer = nullptr;
    engine::Label* nextPeerTimer = nullptr;
    engine::Label* dragLettersMsg = nullptr;
    engine::Label* missedWord = nullptr;
    engine::Label* helpMessage = nullptr;
    engine::Label* hintCount = nullptr;
    engine::Label* level = nullptr;
    engine::Label* bank = nullptr;
    engine::Label* clickMe = nullptr;
    engine::Sprite* nextPeerIcon = nullptr;
    engine::Label* player1 = nullptr;
    engine::Label* player2 = nullptr;
    engine::Label* p1Score = nullptr;
    engine::Label* p2Score = nullptr;
    engine::Sprite* usedWordsBox = nullptr;
    engine::Node* letterBox = nullptr;
    CustomSprite* lockerSprite = nullptr;
    engine::Label* sLabel = nullptr;
    engine::Label* aLabel = nullptr;
    engine::Label* starLabel = nullptr;
    engine::Label* appleLabel = nullptr;
    CustomSprite* helpTile = nullptr;
    engine::Sprite* usedWordsBoxHelp = nullptr;
    engine::Sprite* resumeBG = nullptr;
    engine::Sprite* topRectangle = nullptr;
    // Touches are tested against a tile only while its image is a direct child of this node.
    engine::Sprite* bottomGrid = nullptr;
    engine::Sprite* background = nullptr;
    engine::MenuItem* confirmButton = nullptr;
    engine::MenuItem* resumeButton = nullptr;
    engine::MenuItem* newGameButton = nullptr;
    engine::MenuItem* continueButton = nullptr;
    engine::MenuItem* pauseButton = nullptr;
    engine::MenuItem* mainMenuButton = nullptr;
};
