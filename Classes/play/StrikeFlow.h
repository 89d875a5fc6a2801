#pragma once

#include "model/PlayRound.h"
#include "play/PlayNodes.h"

class GameScene;

// A strike on the play screen: the round counts it, the marks and the X show it, the clock stands
// while the X does, and its end goes on with the level, forgives it (a hall pass), ends the level
// (no time left) or ends the game (the third).
class StrikeFlow {
public:
    static constexpr float STRIKE_SECONDS = 2.0f;
    static constexpr float MISSED_REQUIRED_SECONDS = 4.0f;

    StrikeFlow(GameScene& screen, PlayNodes& nodes, PlayRound& round)
        : mScreen(screen), mNodes(nodes), mRound(round) {}
    StrikeFlow(const StrikeFlow&) = delete;
    StrikeFlow& operator=(const StrikeFlow&) = delete;

    // A strike for a confirmed word, with the X's caption for the verdict.
    void strikeWord(PlayRound::Verdict verdict);
    // The time ran out before the required word was found.
    void strikeMissedRequiredWord();
    // addStrike: the strike and its X for seconds.
    void add(float seconds);
    // The marks for the round's count (sent to the opponent in versus play).
    void refreshMarks();
    // strikeTimer: the X goes (at its time, or touched).
    void end();
    void remove();
    // A hall pass threw the strike out: the X goes and the level goes on.
    void endForgiven();
    bool isShown() const;
    void cancel();

private:
    void hideCross();
    // After the X: the level goes on, or ends when its time is out.
    void goOn();

    GameScene& mScreen;
    PlayNodes& mNodes;
    PlayRound& mRound;
};
