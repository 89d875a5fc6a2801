#pragma once

#include "play/PlayNodes.h"
#include "versus/VersusRound.h"

#include "engine/Ref.h"

#include <memory>

namespace nextpeer {
class TournamentStartData;
}
class GameScene;
class PlayRound;

// The play screen's versus steps: the round started from the tournament's record, the tournament's
// news (a new game, its end, the dashboard gone), the tournament clock the round keeps to, and the
// score and strikes sent to the opponent.
class VersusPlay {
public:
    static constexpr float CLOCK_SECONDS = 2.0f;

    VersusPlay(GameScene& screen, PlayNodes& nodes, PlayRound& round)
        : mScreen(screen), mNodes(nodes), mPlay(round) {}
    VersusPlay(const VersusPlay&) = delete;
    VersusPlay& operator=(const VersusPlay&) = delete;

    // Starts the round from record; false (said on screen) when it starts no game.
    bool start(const nextpeer::TournamentStartData* record);
    void registerForEvents();
    void unhookEvents();
    bool isTournamentRunning() const;
    // Seconds the round has left by the tournament's clock, never below 0; the round's own time
    // outside a tournament.
    int timeLeftForRound() const;
    // The tournament's countdown, every 2 s while the round runs or waits; the round keeps to it.
    void startClock();
    void stopClock();
    void sendScore(int totalScore);
    void sendStrikes(int strikes);
    // The opponent's panel, hidden in solo play.
    void hidePlayerTwo();
    // The opponent's score as last received (0 in solo play).
    int opponentScore() const { return mVersus ? mVersus->getOpponentScore() : 0; }
    VersusRound* versusRound() const { return mVersus.get(); }

private:
    void started(nextpeer::TournamentStartData* record);
    void ended(engine::Ref* endRecord);
    void dashboardGone();
    void keepToTournamentClock();

    GameScene& mScreen;
    PlayNodes& mNodes;
    PlayRound& mPlay;
    std::unique_ptr<VersusRound> mVersus; // versus games only
};
