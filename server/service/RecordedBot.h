#pragma once

#include "service/Participant.h"
#include "service/Recording.h"
#include "service/Timers.h"
#include "service/TournamentHandle.h"

#include <string>

namespace server {

// A bot opponent that replays a recorded game: each recorded update and score report is sent at
// the time it was made, counted from the tournament's start. What it is sent is ignored.
class RecordedBot : public Participant {
public:
    RecordedBot(std::string playerId, Recording game, Timers& timers);
    ~RecordedBot() override;

    // Where the bot's requests go; set before the tournament starts.
    void joinTournament(TournamentHandle& tournament) { mTournament = &tournament; }

    void tournamentStarted(const protocol::TournamentStart& start) override;
    void peerData(const protocol::PeerData&) override {}
    void tournamentEnded(const protocol::TournamentEnd& end) override;

private:
    void scheduleNext();
    void play(const Recording::Event& event);

    std::string mPlayerId;
    Recording mGame;
    Timers& mTimers;
    TournamentHandle* mTournament = nullptr;
    TimePoint mStartedAt{};
    size_t mNext = 0;
    TimerId mTimer = 0;
};

} // namespace server
