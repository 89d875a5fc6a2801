#pragma once

#include "versus/MultiplayerGameState.h"

#include "engine/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine
namespace nextpeer {
class TournamentP2PData;
class TournamentStartData;
} // namespace nextpeer
class GameData;

// The play screen's side of a versus game: the tournament's players and the opponent's score and
// strikes on screen, this player's score and strikes sent, and the tournament's clock. It speaks to
// the tournament service and to the screen's nodes only, so it is tested without the screen.
class VersusRound {
public:
    // The tournament clock runs this much ahead of a round, so both games end before the tournament.
    static constexpr int TOURNAMENT_MARGIN = 10;
    static constexpr size_t PLAYER_NAME_SHOWN = 7;
    static constexpr size_t OPPONENT_NAME_SHOWN = 9;
    // In the opponent's name label once it has left (no longer than a name shown).
    static constexpr const char* OPPONENT_LEFT_TEXT = "Left game";

    // The screen's nodes by their layout names; any may be missing.
    struct Nodes {
        engine::Label* player1 = nullptr;
        engine::Label* player2 = nullptr;
        engine::Label* p1Score = nullptr;
        engine::Label* p2Score = nullptr;
        engine::Node* strike1_2 = nullptr;
        engine::Node* strike2_2 = nullptr;
        engine::Node* strike3_2 = nullptr;
        engine::Label* nextPeerTimer = nullptr;
        engine::Node* nextPeerIcon = nullptr;
        engine::Label* gameTimer = nullptr;
    };
    // What the screen does on the service's news.
    struct Handlers {
        std::function<void(nextpeer::TournamentStartData*)> started;
        std::function<void(engine::Ref* endRecord)> ended;
        std::function<void()> dashboardGone;
    };

    explicit VersusRound(const Nodes& nodes);
    ~VersusRound();
    VersusRound(const VersusRound&) = delete;
    VersusRound& operator=(const VersusRound&) = delete;

    // Why the record cannot start a game; empty when it can.
    static std::string checkStartRecord(const nextpeer::TournamentStartData* record);
    // Takes the tournament's players, time and seed. timeLimit is the round's limit, cut to the
    // tournament's time when the service runs the clock. Returns the reason, logged, when the
    // record starts no game (then nothing changed); empty on success.
    std::string start(const nextpeer::TournamentStartData* record, GameData& game, int& timeLimit);

    void registerForEvents(Handlers handlers);
    void unhookEvents();

    bool isTournamentRunning() const;
    bool isGameControlled() const { return mGameControlled; }
    // Seconds the round has left by the tournament's clock, never below 0.
    int timeLeftForRound() const;

    // Sends the total score to the opponent and reports it to the tournament.
    void sendScore(int totalScore);
    void sendStrikes(int strikes);
    // An opponent's message: a score or strike count on screen. Anything else changes nothing.
    void receive(const nextpeer::TournamentP2PData& record);
    // The opponent forfeited, left or was lost: its label says so, its last score stays, and this
    // player plays on to the end.
    void opponentLeft(const nextpeer::TournamentP2PData& record);
    bool hasOpponentLeft() const { return mOpponentLeft; }

    void showPlayerTwo(const std::string& name);
    void hidePlayerTwo();
    // The tournament's countdown on screen (every 2 s while the round runs).
    void showTournamentClock();
    void hideTournamentClock();

    const MultiplayerGameState& getGameState() const { return *mState; }
    int getOpponentScore() const { return mOpponentScore; }
    int getOpponentStrikes() const { return mOpponentStrikes; }

    // The first `shown` characters of a name that has more than `shown`.
    static std::string cutName(const std::string& name, size_t shown);

private:
    void seed(const nextpeer::TournamentStartData& record, bool lastPlayerIsBot, GameData& game);
    void showOpponentStrikes(int strikes);

    Nodes mNodes;
    engine::RefPtr<MultiplayerGameState> mState;
    bool mGameControlled = false;
    int mOpponentScore = 0;
    int mOpponentStrikes = 0;
    bool mOpponentLeft = false;
};
