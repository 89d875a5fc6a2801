/*
 * Links a versus round to the tournament service in both directions. start checks the service's
 * record, fills mState with the opponents, sets the time limit and seeds the random source;
 * registerForEvents then routes the service's notifications to the screen's handlers or to receive
 * and opponentLeft. Those two act only on players found in mState, so packets count only after
 * start has listed their sender. sendScore and sendStrikes are the way out, and like the incoming
 * side they do nothing unless a tournament is running.
 */
#include "versus/VersusRound.h"

#include "TournamentP2PData.h"
#include "TournamentService.h"
#include "TournamentStartData.h"
#include "model/GameData.h"
#include "model/Rand.h"
#include "ui/Celebration.h"
#include "versus/MessageParser.h"
#include "versus/OpponentScoreUpdate.h"
#include "versus/OpponentStrikeUpdate.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Notification = nextpeer::TournamentNotification;

namespace {

nextpeer::TournamentService& service() {
    return nextpeer::TournamentService::getInstance();
}

// Lets callers pass a node the layout does not have.
void setVisible(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

std::string twoDigits(int value) {
    char text[16];
    // Two is the least width, not the most: 7 gives "07" and 120 gives "120".
    std::snprintf(text, sizeof text, "%02i", value);
    return text;
}

// The tournament whose seed the shared source was last given: a second screen of the same
// tournament goes on drawing where the first left off.
std::string& lastSeededTournament() {
    // Lives as long as the program and is shared by all rounds, so it outlasts the VersusRound of
    // one screen.
    static std::string id;
    return id;
}

} // namespace

VersusRound::VersusRound(const Nodes& nodes) : mNodes(nodes), mState(MultiplayerGameState::create()) {}

VersusRound::~VersusRound() {
    // The observers' lambdas hold this object and must not be called after it is gone.
    unhookEvents();
}

std::string VersusRound::checkStartRecord(const nextpeer::TournamentStartData* record) {
    if (record == nullptr) {
        return "The tournament sent no start record.";
    }
    const bool anOpponent =
        std::any_of(record->players.begin(), record->players.end(), [&](const auto& player) {
            // Without a local id nobody can be told apart from this player, so any listed player
            // counts as an opponent. With an id, a list holding only that id is refused.
            return record->localPlayerId.empty() || player.playerId != record->localPlayerId;
        });
    if (!anOpponent) {
        return "The tournament lists no players.";
    }
    if (record->tournamentTimeSeconds < 0) {
        return "The tournament's time is negative.";
    }
    return {};
}

// Nothing is touched until the record has passed its check. When several opponents are listed,
// each one overwrites the name label, so the last stays on screen, and that same last one decides
// how seed works.
std::string VersusRound::start(const nextpeer::TournamentStartData* record, GameData& game, int& timeLimit) {
    std::string why = checkStartRecord(record);
    if (!why.empty()) {
        engine::log("No versus game: %s", why.c_str());
        return why;
    }
    // Clears the opponents of an earlier start, whose packets would otherwise still be accepted.
    mState->reset();
    bool lastIsBot = false;
    for (const nextpeer::TournamentPlayer& player : record->players) {
        if (!record->localPlayerId.empty() && player.playerId == record->localPlayerId) {
            continue; // the service lists this player too
        }
        mState->addOpponent(PlayerData::create(player.playerId, player.playerName, player.playerIsBot));
        showPlayerTwo(player.playerName);
        lastIsBot = player.playerIsBot;
    }
    mGameControlled = record->tournamentIsGameControlled;
    if (!mGameControlled) {
        // A tournament of 130 s gives a round of 120 s, and one of 5 s gives 0. When the game
        // controls the tournament, the caller's limit stays as it was.
        timeLimit = std::max(0, record->tournamentTimeSeconds - TOURNAMENT_MARGIN);
    }
    seed(*record, lastIsBot, game);
    if (mNodes.player1 != nullptr) {
        mNodes.player1->setString(cutName(service().getCurrentPlayerName(), PLAYER_NAME_SHOWN));
    }
    mOpponentScore = 0;
    mOpponentStrikes = 0;
    return {};
}

// Against a person, the random source gets the tournament's own seed, once per tournament. Against
// a bot, it gets the present time.
void VersusRound::seed(const nextpeer::TournamentStartData& record, bool lastPlayerIsBot, GameData& game) {
    if (lastPlayerIsBot) {
        // A recorded opponent plays any bank.
        nextpeer::Rand::seed(static_cast<unsigned long>(std::time(nullptr)));
        // Zero and the cleared id mark that no tournament seed is in force, so the next game
        // against a person seeds afresh.
        game.setRandomSeed(0);
        lastSeededTournament().clear();
        return;
    }
    // The same tournament again: seeding a second time would restart the sequence and repeat what
    // was already drawn.
    if (game.getRandomSeed() != 0 && lastSeededTournament() == record.tournamentUuid) {
        return;
    }
    game.setRandomSeed(record.tournamentRandomSeed);
    nextpeer::Rand::seed(record.tournamentRandomSeed);
    lastSeededTournament() = record.tournamentUuid;
}

void VersusRound::registerForEvents(Handlers handlers) {
    // Registering again replaces the old observers; otherwise each notification would be handled
    // twice.
    unhookEvents();
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // The handlers are copied into the lambdas, so the caller's struct need not live on. An unset
    // one is tested first, since calling an empty std::function throws.
    center.addObserver(
        this, [gone = handlers.dashboardGone](engine::Ref*) { gone ? gone() : void(); },
        Notification::DASHBOARD_DID_DISAPPEAR);
    center.addObserver(
        this,
        [started = handlers.started](engine::Ref* object) {
            if (started) {
                // An object of another type arrives as null, which checkStartRecord answers with a
                // reason.
                started(dynamic_cast<nextpeer::TournamentStartData*>(object));
            }
        },
        Notification::TOURNAMENT_STARTED);
    center.addObserver(
        this, [ended = handlers.ended](engine::Ref* object) { ended ? ended(object) : void(); },
        Notification::TOURNAMENT_ENDED);
    center.addObserver(
        this,
        [this](engine::Ref* object) {
            if (auto* record = dynamic_cast<nextpeer::TournamentP2PData*>(object)) {
                receive(*record);
            }
        },
        Notification::INCOMING_DATA_PACKET);
    center.addObserver(
        this,
        [this](engine::Ref* object) {
            if (auto* record = dynamic_cast<nextpeer::TournamentP2PData*>(object)) {
                opponentLeft(*record);
            }
        },
        Notification::OPPONENT_LEFT);
}

void VersusRound::unhookEvents() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool VersusRound::isTournamentRunning() const {
    return service().isCurrentlyInTournament();
}

int VersusRound::timeLeftForRound() const {
    // With 75 s left in the tournament the round has 65; with 7 left it has 0.
    return std::max(0, service().timeLeftInTournament() - TOURNAMENT_MARGIN);
}

void VersusRound::sendScore(int totalScore) {
    if (!isTournamentRunning()) {
        return;
    }
    const std::vector<uint8_t>& bytes = OpponentScoreUpdate::createWithHero(totalScore)->toByteVector();
    service().pushDataToOtherPlayers(bytes.data(), bytes.size());
    // The service takes an unsigned score. Without the clamp, -5 would be reported as 4294967291.
    service().reportScoreForCurrentTournament(static_cast<uint32_t>(std::max(0, totalScore)));
}

void VersusRound::sendStrikes(int strikes) {
    if (!isTournamentRunning()) {
        return;
    }
    const std::vector<uint8_t>& bytes = OpponentStrikeUpdate::createWithHero(strikes)->toByteVector();
    service().pushDataToOtherPlayers(bytes.data(), bytes.size());
}

void VersusRound::receive(const nextpeer::TournamentP2PData& record) {
    if (!isTournamentRunning()) {
        return;
    }
    // A packet can name a player that start never added; it must not change the opponent's
    // figures.
    if (mState->getPlayer(record.playerId) == nullptr) {
        engine::log("Peer data from a player not in the tournament dropped");
        return;
    }
    MultiplayerMessage* message = MessageParser::getMessageForTournamentP2PMessage(record);
    // The message's class tells its kind. A null message fails both casts and ends in the last
    // branch, which leaves score and strikes alone.
    if (auto* score = dynamic_cast<OpponentScoreUpdate*>(message)) {
        mOpponentScore = score->getScore();
        if (mNodes.p2Score != nullptr) {
            // The old number has to be read before setString replaces it, as it is where the count
            // starts.
            const long long shown = Celebration::wholeNumber(mNodes.p2Score->getString());
            mNodes.p2Score->setString(std::to_string(mOpponentScore));
            Celebration::countUp(mNodes.p2Score, shown); // the rival's points climb as the player's do
        }
    } else if (auto* strikes = dynamic_cast<OpponentStrikeUpdate*>(message)) {
        mOpponentStrikes = strikes->getStrikes();
        showOpponentStrikes(mOpponentStrikes);
    } else {
        engine::log("Peer data of %zu bytes is no message we know; dropped", record.message.size());
        return;
    }
    engine::log("Player2 update (score=%d, strikes=%d)", mOpponentScore, mOpponentStrikes);
}

void VersusRound::opponentLeft(const nextpeer::TournamentP2PData& record) {
    if (!isTournamentRunning() || mState->getPlayer(record.playerId) == nullptr) {
        return;
    }
    mOpponentLeft = true;
    if (mNodes.player2 != nullptr) {
        mNodes.player2->setString(OPPONENT_LEFT_TEXT);
    }
    engine::log("Opponent %s left the tournament; playing on", record.playerName.c_str());
}

void VersusRound::showOpponentStrikes(int strikes) {
    // Strikes light up in order: 2 shows the first two marks. A count outside 1 to 3 hides all
    // three, so 0 and 4 both show none.
    const bool known = strikes >= 1 && strikes <= 3;
    setVisible(mNodes.strike1_2, known && strikes >= 1);
    setVisible(mNodes.strike2_2, known && strikes >= 2);
    setVisible(mNodes.strike3_2, known && strikes >= 3);
}

void VersusRound::showPlayerTwo(const std::string& name) {
    if (mNodes.player2 != nullptr) {
        mNodes.player2->setString(cutName(name, OPPONENT_NAME_SHOWN));
    }
    setVisible(mNodes.player2, true);
    setVisible(mNodes.p2Score, true);
}

void VersusRound::hidePlayerTwo() {
    // The casts give the list one element type, as labels and plain nodes are mixed.
    for (engine::Node* node :
         {static_cast<engine::Node*>(mNodes.player2), static_cast<engine::Node*>(mNodes.p2Score),
          mNodes.strike1_2, mNodes.strike2_2, mNodes.strike3_2}) {
        setVisible(node, false);
    }
}

void VersusRound::showTournamentClock() {
    setVisible(mNodes.nextPeerTimer, true);
    setVisible(mNodes.nextPeerIcon, true);
    const int shown = service().timeLeftInTournament() - TOURNAMENT_MARGIN;
    // In the tournament's last seconds the labels keep their last text: 15 s left shows "05",
    // while 9 left gives -1 and changes nothing.
    if (shown < 0) {
        return;
    }
    // The round's own timer gets the same text, so the two clocks agree.
    for (engine::Label* label : {mNodes.nextPeerTimer, mNodes.gameTimer}) {
        if (label != nullptr) {
            label->setString(twoDigits(shown));
        }
    }
}

// The round's own timer is left visible with the text it has.
void VersusRound::hideTournamentClock() {
    setVisible(mNodes.nextPeerTimer, false);
    setVisible(mNodes.nextPeerIcon, false);
}

std::string VersusRound::cutName(const std::string& name, size_t shown) {
    // Cut to 7, "Alexander" becomes "Alexand"; cut to 9 it stays whole.
    return name.size() > shown ? name.substr(0, shown) : name;
}
