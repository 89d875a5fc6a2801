/*
 * Keeps the players of a tournament and routes incoming score packets to them. A packet arrives
 * through the notification center, is parsed into a message, and its score lands in the opponent
 * record found by the sender's id. Both maps share the player id as key and are filled and cleared
 * together. Since reset() also removes the packet observer, listenForIncomingPackets() has to be
 * called after it.
 */
#include "versus/MultiplayerGameState.h"

#include "TournamentP2PData.h"
#include "TournamentService.h"
#include "versus/MessageParser.h"
#include "versus/OpponentScoreUpdate.h"

#include "engine/Log.h"
#include "engine/NotificationCenter.h"

#include <algorithm>

MultiplayerGameState* MultiplayerGameState::create() {
    auto* state = new MultiplayerGameState();
    state->autorelease();
    return state;
}

MultiplayerGameState::~MultiplayerGameState() {
    // The observer's lambda holds a plain pointer to this object, so it must be gone before the
    // object is.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void MultiplayerGameState::reset() {
    mPlayers.clear();
    mOpponents.clear();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void MultiplayerGameState::addOpponent(PlayerData* player) {
    if (player == nullptr) {
        return;
    }
    mPlayers[player->getPlayerId()] = player;
    // The opponent record starts afresh with score 0, even when the id was known before.
    mOpponents[player->getPlayerId()] = Opponent::create(player);
}

PlayerData* MultiplayerGameState::getPlayer(const std::string& id) const {
    auto found = mPlayers.find(id);
    return found == mPlayers.end() ? nullptr : found->second.get();
}

std::vector<Opponent*> MultiplayerGameState::getAllOpponents() const {
    std::vector<Opponent*> opponents;
    std::transform(mOpponents.begin(), mOpponents.end(), std::back_inserter(opponents),
                   [](const auto& entry) { return entry.second.get(); });
    return opponents;
}

Opponent* MultiplayerGameState::getOpponent(const std::string& id) const {
    auto found = mOpponents.find(id);
    return found == mOpponents.end() ? nullptr : found->second.get();
}

bool MultiplayerGameState::applyOpponentScoreUpdate(const OpponentScoreUpdate& update) {
    Opponent* opponent = getOpponent(update.getSenderId());
    if (opponent == nullptr) {
        engine::log("Score update from a player not in the tournament dropped");
        return false;
    }
    opponent->applyOpponentScoreUpdate(update);
    return true;
}

void MultiplayerGameState::listenForIncomingPackets() {
    engine::NotificationCenter::getInstance().addObserver(
        this,
        [this](engine::Ref* object) {
            // The notification carries a general Ref; an object of another type, or none, is
            // ignored.
            if (auto* record = dynamic_cast<nextpeer::TournamentP2PData*>(object)) {
                incomingNextpeerDataPacket(*record);
            }
        },
        nextpeer::TournamentNotification::INCOMING_DATA_PACKET);
}

void MultiplayerGameState::incomingNextpeerDataPacket(const nextpeer::TournamentP2PData& record) {
    if (!nextpeer::TournamentService::getInstance().isCurrentlyInTournament()) {
        return;
    }
    // The cast drops two cases at once: nullptr for bytes that are no message, and strike updates,
    // which parse correctly but are not kept here.
    if (auto* update =
            dynamic_cast<OpponentScoreUpdate*>(MessageParser::getMessageForTournamentP2PMessage(record))) {
        applyOpponentScoreUpdate(*update);
    }
}

void MultiplayerGameState::reportCurrentScore(int score) {
    // The service takes an unsigned score: -5 is reported as 0, where the bare cast would make it
    // 4294967291.
    nextpeer::TournamentService::getInstance().reportScoreForCurrentTournament(
        static_cast<uint32_t>(std::max(0, score)));
}
