#pragma once

#include "versus/MultiplayerGameState.h"

#include "engine/Ref.h"

namespace nextpeer {
class TournamentStartData;
}

// Listens to the tournament service for the whole application and keeps the players of the
// tournament that started last.
class NextpeerDelegate {
public:
    NextpeerDelegate();
    ~NextpeerDelegate();
    NextpeerDelegate(const NextpeerDelegate&) = delete;
    NextpeerDelegate& operator=(const NextpeerDelegate&) = delete;

    void registerForEvents();
    void unhookEvents();
    void nextpeerDidStartTournament(const nextpeer::TournamentStartData& record);
    MultiplayerGameState& getGameState() const { return *mGameState; }

private:
    engine::RefPtr<MultiplayerGameState> mGameState;
};
