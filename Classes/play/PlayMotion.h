#pragma once

#include "engine/Types.h"

namespace engine {
class Label;
class Node;
} // namespace engine
class Word;

// The play screen's feedback: a tile bounces when touched, a found word flies from the letter
// box to its slot in the notepad, the score counts up, a refused word shakes where it was spelled,
// and confetti bursts at the all-words bonus. Looks only: the screen sets every node's state at
// once and the motion starts from it and ends on it; each is short, ends at once when the player
// acts again (skippable actions) and never holds the level's clock.
class PlayMotion {
public:
    static constexpr float PRESS_SECONDS = 0.24f;
    static constexpr float PRESS_PEAK = 1.16f;
    static constexpr float FLIGHT_SECONDS = 0.4f;
    static constexpr float SHAKE_SECONDS = 0.3f;
    static constexpr float FADE_SECONDS = 0.14f;
    // The name of the refused word's copy while it shakes.
    static constexpr const char* REFUSED_WORD_NAME = "refusedWord";

    static void pressTile(engine::Node* tileImage);
    // slot already shows the word where it rests; it flies there from the letter box.
    static void flyWordToSlot(engine::Label* slot, engine::Node* letterBox);
    // score already holds the new value; what it shows counts up from `from`.
    static void countScore(engine::Label* score, long long from);
    // A copy of word's tiles, made before the tiles go home, shakes in their place and fades.
    static void shakeRefusedWord(const Word& word);
    // Confetti thrown all round from `at` (screen space) over the screen.
    static void burstForLevelBonus(engine::Node* screen, const engine::Vec2& at, int z, unsigned seed);
};
