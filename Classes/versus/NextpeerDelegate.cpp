/*
 * Connects tournament notifications to the game state it owns: a start notification replaces the
 * stored players with those listed in the record. Observers are registered under this object's
 * address, which lets unhookEvents() remove them together. Nothing is heard until
 * registerForEvents() is called.
 */
#include "versus/NextpeerDelegate.h"

#include "TournamentService.h"
#include "TournamentStartData.h"

#include "engine/NotificationCenter.h"

namespace Notification = nextpeer::TournamentNotification;

NextpeerDelegate::NextpeerDelegate() : mGameState(MultiplayerGameState::create()) {}

NextpeerDelegate::~NextpeerDelegate() {
    unhookEvents();
}

void NextpeerDelegate::registerForEvents() {
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // Makes a repeated call harmless: without it a start would be handled twice.
    unhookEvents();
    center.addObserver(
        this,
        [this](engine::Ref* object) {
            if (auto* record = dynamic_cast<nextpeer::TournamentStartData*>(object)) {
                nextpeerDidStartTournament(*record);
            }
        },
        Notification::TOURNAMENT_STARTED);
    // The end of a tournament leaves the players in place; the next start clears them.
    center.addObserver(
        this, [](engine::Ref*) {}, Notification::TOURNAMENT_ENDED);
    center.addObserver(
        this, [](engine::Ref*) {}, Notification::DASHBOARD_DID_APPEAR);
}

void NextpeerDelegate::unhookEvents() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void NextpeerDelegate::nextpeerDidStartTournament(const nextpeer::TournamentStartData& record) {
    // This also ends the game state's packet listening, but not this object's observers, which are
    // registered under a different target.
    mGameState->reset();
    for (const nextpeer::TournamentPlayer& player : record.players) {
        mGameState->addOpponent(PlayerData::create(player.playerId, player.playerName, player.playerIsBot));
    }
}
