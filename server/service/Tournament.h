#pragma once

#include "protocol/ServerMessages.h"
#include "service/Participant.h"
#include "service/Recording.h"
#include "service/ScoreBounds.h"
#include "service/Timers.h"
#include "service/TournamentHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace server {

// One tournament: its players, its clock, the relay between them, their scores and forfeits, and
// its end. It knows players only as Participants, so it runs the same with sockets, bots, remote
// players or test fakes.
class Tournament : public TournamentHandle {
public:
    using EndCallback = std::function<void(Tournament&)>;

    Tournament(std::string id, std::string name, Duration length, Timers& timers, EndCallback onEnd);
    ~Tournament() override;

    // Events kept per player for its recording; a game that sends more is not kept.
    static constexpr size_t MAX_RECORDED_EVENTS = 2000;

    // Scores above these are refused; by default any score is taken.
    void setScoreBounds(const ScoreBounds& bounds) { mBounds = bounds; }
    // Before start(). An owned participant (a bot) lives as long as the tournament.
    void addPlayer(const protocol::PlayerInfo& info, Participant* participant);
    void addOwnedPlayer(const protocol::PlayerInfo& info, std::unique_ptr<Participant> participant);
    // Sends every player the same start record and starts the clock.
    void start(uint32_t seed);
    // Ends at once, for every player still in, with the given reason.
    void stop(protocol::EndReason reason);

    Refusal relay(const std::string& playerId, const std::vector<uint8_t>& data) override;
    Refusal reportScore(const std::string& playerId, uint32_t score) override;
    Refusal forfeit(const std::string& playerId) override;
    void leave(const std::string& playerId) override;

    const std::string& id() const { return mStart.tournamentId; }
    const protocol::TournamentStart& startRecord() const { return mStart; }
    bool finished() const { return mFinished; }
    bool hasPlayer(const std::string& playerId) const;
    std::vector<protocol::RankEntry> ranking() const;
    // Best score first; among equal scores who did not forfeit first, then the start order.
    static std::vector<protocol::RankEntry> rank(std::vector<protocol::RankEntry> inStartOrder);
    // The games of the players who are not bots, for the recording store; complete when the
    // player played to the end of time without forfeiting and the whole game was recorded.
    std::vector<Recording> recordings() const;
    // Seconds left on the clock, rounded down.
    int secondsLeft() const;

private:
    struct Player {
        protocol::PlayerInfo info;
        Participant* participant = nullptr; // null once the player has left
        std::unique_ptr<Participant> owned;
        uint32_t score = 0;
        uint32_t lastScoreUpdate = 0;
        bool recordingFull = false;
        bool forfeited = false;
        Recording recording;
    };

    Player* activePlayer(const std::string& playerId);
    void record(Player& player, Recording::Kind kind, int64_t value);
    bool plausible(uint32_t score) const { return mBounds.plausible(score, mTimers.now() - mStartedAt); }
    protocol::TournamentEnd endRecord(protocol::EndReason reason) const;
    void endIfNoPersonLeft();
    void tellOthersLeft(const Player& gone);
    void finish(protocol::EndReason reason);

    protocol::TournamentStart mStart;
    Duration mLength;
    Timers& mTimers;
    EndCallback mOnEnd;
    std::vector<Player> mPlayers;
    TimePoint mStartedAt{};
    TimerId mEndTimer = 0;
    ScoreBounds mBounds;
    protocol::EndReason mEndReason = protocol::EndReason::TIME_UP;
    bool mStarted = false;
    bool mFinished = false;
};

} // namespace server
