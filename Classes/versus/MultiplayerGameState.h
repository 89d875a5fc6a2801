#pragma once

#include "versus/Opponent.h"
#include "versus/PlayerData.h"

#include "engine/Ref.h"

#include <map>
#include <string>
#include <vector>

class OpponentScoreUpdate;
namespace nextpeer {
class TournamentP2PData;
}

// The players of the tournament being played, by player id, and what is known of each opponent.
class MultiplayerGameState : public engine::Ref {
public:
    static MultiplayerGameState* create();

    // Forgets every player and stops listening for packets.
    void reset();
    // Keeps the player under its id (a player of the same id is replaced) with its opponent record.
    void addOpponent(PlayerData* player);
    PlayerData* getPlayer(const std::string& id) const;
    size_t getPlayerCount() const { return mPlayers.size(); }
    // Every opponent; empty when there is none.
    std::vector<Opponent*> getAllOpponents() const;
    Opponent* getOpponent(const std::string& id) const;
    // Stores the score in the sender's opponent record; a sender not in the tournament changes nothing.
    bool applyOpponentScoreUpdate(const OpponentScoreUpdate& update);

    void listenForIncomingPackets();
    // While a tournament runs, a score update from a player of it is applied.
    void incomingNextpeerDataPacket(const nextpeer::TournamentP2PData& record);
    void reportCurrentScore(int score);

protected:
    MultiplayerGameState() = default;
    ~MultiplayerGameState() override;

private:
    std::map<std::string, engine::RefPtr<PlayerData>> mPlayers;
    std::map<std::string, engine::RefPtr<Opponent>> mOpponents;
};
