/*
 * Ties a versus game on the play screen to the tournament it belongs to. Starting builds the
 * versus round, hooks its events and, inside a tournament, begins a repeating check that pulls the
 * round's time to the tournament's. The events then lead to a new scene or to game over. The
 * versus round exists only after a start, so the methods that can run without one test for it.
 */
#include "play/VersusPlay.h"

#include "TournamentEndData.h"
#include "TournamentService.h"
#include "TournamentStartData.h"
#include "model/GameData.h"
#include "model/PlayRound.h"
#include "play/GameScene.h"
#include "ui/ScreenLayout.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

#include <algorithm>
#include <initializer_list>

using namespace engine;

namespace {
constexpr const char* CLOCK_KEY = "versusClock";
}

// Events are hooked before the round starts, and the round's answer decides the rest: an empty
// string means it started, any other text is the reason shown to the player. Only after a
// successful start does the screen get the time limit and initialize.
bool VersusPlay::start(const nextpeer::TournamentStartData* record) {
    mVersus = std::make_unique<VersusRound>(VersusRound::Nodes{
        mNodes.player1, mNodes.player2, mNodes.p1Score, mNodes.p2Score, mNodes.strike1_2, mNodes.strike2_2,
        mNodes.strike3_2, mNodes.nextPeerTimer, mNodes.nextPeerIcon, mNodes.gameTimer});
    registerForEvents();
    int limit = mPlay.timeLimit();
    const std::string why = mVersus->start(record, mSharedGameData, limit);
    if (!why.empty()) {
        mScreen.showLockerDialog(why + " No game was started.", "error.png");
        return false;
    }
    mScreen.setTimeLimit(limit);
    mScreen.initialize();
    if (isTournamentRunning() && !mVersus->isGameControlled())
        startClock();
    return true;
}

// Unhooking first keeps a repeated call from registering the same handlers twice. The handlers
// capture this object, so they must be unhooked before it goes away.
void VersusPlay::registerForEvents() {
    unhookEvents();
    if (!mVersus)
        return;
    mVersus->registerForEvents({[this](nextpeer::TournamentStartData* record) { started(record); },
                                [this](Ref* end) { ended(end); }, [this] { dashboardGone(); }});
}

// Drops every observer registered for the screen, not just the versus ones, so anything else the
// screen listens for under its own name must be registered again.
void VersusPlay::unhookEvents() {
    NotificationCenter::getInstance().removeAllObservers(&mScreen);
    if (mVersus)
        mVersus->unhookEvents();
}

// Unhooks before the scene changes, so this screen no longer reacts to news meant for the next
// game. A screen already leaving starts no second change.
void VersusPlay::started(nextpeer::TournamentStartData* record) {
    log("*************nextpeerDidStartTournament");
    unhookEvents();
    if (mScreen.isLeaving())
        return;
    mScreen.leaveFor(GameScene::scene(record));
}

void VersusPlay::ended(Ref* endRecord) {
    mScreen.pauseTimer();
    stopClock();
    if (mVersus)
        mVersus->hideTournamentClock();
    // Nothing else ends a versus game here: the results (or the wait) end with the tournament.
    auto* end = dynamic_cast<nextpeer::TournamentEndData*>(endRecord);
    // A record that is null or of another type counts as a normal end, not a lost connection.
    const bool lost = end && end->connectionLost;
    if (lost)
        log("The tournament was lost mid-game: %s", end->message.c_str());
    // The result kind is set before the game over is handled, so it is already in place when that
    // runs.
    mScreen.setResultKind(lost ? GameData::GameResults::CONNECTION_LOST
                               : GameData::GameResults::TOURNAMENT_OVER);
    mScreen.handleGameOver();
}

// While the tournament still runs, losing the dashboard changes nothing.
void VersusPlay::dashboardGone() {
    if (!isTournamentRunning())
        mScreen.handleGameOver();
}

bool VersusPlay::isTournamentRunning() const {
    return mScreen.isVersus() && nextpeer::TournamentService::getInstance().isCurrentlyInTournament();
}

// The margin makes the round finish ahead of the tournament; once less than the margin remains,
// the result is 0 rather than negative.
int VersusPlay::timeLeftForRound() const {
    if (!isTournamentRunning())
        return mPlay.timeRemaining();
    return std::max(0, nextpeer::TournamentService::getInstance().timeLeftInTournament() -
                           VersusRound::TOURNAMENT_MARGIN);
}

void VersusPlay::startClock() {
    mScreen.schedule([this](float) { keepToTournamentClock(); }, CLOCK_SECONDS, CLOCK_KEY);
}

void VersusPlay::stopClock() {
    mScreen.unschedule(CLOCK_KEY);
}

// A round already at 0 is left there, so its time is not revived. One still running gets at least
// 1: with 0 left by the tournament it is set to 1, and its own tick ends it.
void VersusPlay::keepToTournamentClock() {
    if (!mVersus || !isTournamentRunning())
        return;
    // The round keeps to the tournament's clock, which started while the dashboard still showed
    // the opponent; at least a second is left for the round's own tick to end it.
    if (mPlay.timeRemaining() > 0 && !mVersus->isGameControlled())
        mPlay.setTimeRemaining(std::max(1, mVersus->timeLeftForRound()));
    // Runs even when the round's time is out, so a waiting player still sees the countdown.
    mVersus->showTournamentClock();
}

void VersusPlay::sendScore(int totalScore) {
    if (mVersus)
        mVersus->sendScore(totalScore);
}

void VersusPlay::sendStrikes(int strikes) {
    if (mVersus)
        mVersus->sendStrikes(strikes);
}

void VersusPlay::hidePlayerTwo() {
    for (Node* node : std::initializer_list<Node*>{mNodes.player2, mNodes.p2Score, mNodes.strike1_2,
                                                   mNodes.strike2_2, mNodes.strike3_2})
        ScreenLayout::show(node, false);
}
