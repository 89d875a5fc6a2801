/*
 * Joins the game to the tournament service: the game's calls go to mConnection, and what happens
 * there comes back as TournamentEvents. queueEvent() stores them under mEventsMutex and posts
 * EVENTS_WAITING; takeEvents() then handles them on the main thread and turns them into dashboard
 * changes or notifications for the game. mSearch numbers the searches, so events of an abandoned
 * one are ignored. A match found is kept in mHeldStart until startGame() hands it to the game,
 * which separates a tournament that is merely matched from one the game has seen start.
 */
#include "TournamentClient.h"

#include "TournamentDashboardView.h"
#include "TournamentEndData.h"
#include "TournamentP2PData.h"
#include "TournamentStartData.h"

#include "protocol/Limits.h"

#include "engine/Log.h"
#include "engine/NotificationCenter.h"

#include <algorithm>
#include <cstdint>

using namespace engine;
namespace Notification = nextpeer::TournamentNotification;

namespace {

constexpr const char* FALLBACK_NAME = "Player";
constexpr const char* CONNECTION_LOST_NOTE = "Versus: the connection to the tournament server was lost";

// Bytes of the UTF-8 character that starts with lead; 0 when lead cannot start one.
size_t characterLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // Bytes 0x80 to 0xbf only continue a character, and 0xc0 and 0xc1 could only begin overlong
    // forms, so they all end in 0.
    if (lead >= 0xc2 && lead < 0xe0)
        return 2;
    if (lead >= 0xe0 && lead < 0xf0)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

nextpeer::TournamentStartData* startRecord(const protocol::TournamentStart& start) {
    nextpeer::TournamentStartData* record = nextpeer::TournamentStartData::create();
    record->tournamentUuid = start.tournamentId;
    record->tournamentName = start.name;
    // Clamped before the cast: 3,000,000,000 seconds would not fit an int and becomes
    // 2,147,483,647.
    record->tournamentTimeSeconds = static_cast<int>(std::min<uint32_t>(start.timeSeconds, INT32_MAX));
    record->tournamentRandomSeed = start.seed;
    record->tournamentIsGameControlled = start.gameControlled;
    record->numberOfPlayers = static_cast<int>(start.players.size());
    for (const protocol::PlayerInfo& player : start.players)
        record->players.push_back({player.name, player.id, player.imageUrl, player.isBot});
    return record;
}

} // namespace

TournamentClient::TournamentClient(Config config)
    : mConfig(std::move(config)),
      mConnection({mConfig.route, mConfig.wordDatabasePath, mConfig.clientVersion, mConfig.helloTimeout},
                  [this](TournamentEvent event) { queueEvent(std::move(event)); }) {
    NotificationCenter::getInstance().addObserver(
        this, [this](Ref*) { takeEvents(); }, EVENTS_WAITING);
    mObserving = true;
}

TournamentClient::~TournamentClient() {
    shutdown();
}

// Can be called more than once, and the destructor calls it again: each step checks or clears its
// own state. The connection stops first, so the source of events ends before their observer is
// removed.
void TournamentClient::shutdown() {
    mConnection.stop();
    if (mObserving) {
        NotificationCenter::getInstance().removeAllObservers(this);
        mObserving = false;
    }
    if (mDashboard) {
        mDashboard->dismiss();
        mDashboard.reset();
    }
    mHeldStart.reset();
}

// Walks the name one UTF-8 character at a time, leaves out malformed bytes and control characters,
// stops at the byte limit and trims blanks. A name with nothing left becomes FALLBACK_NAME, so the
// result is never empty.
std::string TournamentClient::cleanPlayerName(const std::string& name) {
    std::string clean;
    for (size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        size_t length = characterLength(lead);
        if (length == 0 || i + length > name.size()) {
            ++i;
            continue;
        }
        bool whole = true;
        for (size_t k = 1; k < length; ++k)
            whole = whole && (static_cast<unsigned char>(name[i + k]) & 0xc0) == 0x80;
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7f);
        // C1 controls are U+0080..U+009F: 0xC2 0x80..0x9F.
        const bool c1 = length == 2 && lead == 0xc2 && static_cast<unsigned char>(name[i + 1]) < 0xa0;
        // Skips just the lead byte, so good characters after it survive: 0xE2 followed by "AB"
        // announces three bytes, fails the check and still yields "AB".
        if (!whole) {
            ++i;
            continue;
        }
        if (!control && !c1) {
            // The limit counts bytes, not characters. Stopping before a character that does not
            // fit keeps the cut from splitting it: with one byte of room, a two-byte letter ends
            // the name.
            if (clean.size() + length > protocol::MAX_PLAYER_NAME)
                break;
            clean.append(name, i, length);
        }
        i += length;
    }
    const size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos)
        return FALLBACK_NAME;
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

// ---- what the game calls

void TournamentClient::launchDashboard() {
    if (mConnection.inTournament()) {
        log("Tournament: a tournament is running; no dashboard");
        return;
    }
    // Already on screen, so the running search is left alone. A dashboard without a parent has
    // left the screen and is replaced below.
    if (mDashboard && mDashboard->getParent())
        return;
    const std::string name = cleanPlayerName(mConfig.playerName ? mConfig.playerName() : "");
    // A new number makes handle() ignore events still queued from the search before.
    ++mSearch;
    mHeldStart.reset();
    postFromServiceThread(Notification::DASHBOARD_WILL_APPEAR);
    if (mConfig.dashboard)
        mDashboard = mConfig.dashboard(
            name, [this] { cancelSearch(); }, [this] { startGame(); });
    // The search starts even when no dashboard can be shown; matchFound() then starts the game
    // directly.
    if (!mDashboard || !mDashboard->show()) {
        log("Tournament: no screen to show the dashboard on");
        mDashboard.reset();
    } else {
        postFromServiceThread(Notification::DASHBOARD_DID_APPEAR);
    }
    log("Tournament: finding an opponent for %s", name.c_str());
    mConnection.beginSearch(mSearch, name);
}

void TournamentClient::cancelSearch() {
    // Raised before the connection is told, so a match already waiting in mEvents cannot start a
    // game the player has left.
    ++mSearch;
    mHeldStart.reset();
    mConnection.cancelSearch();
    closeDashboard(false);
}

bool TournamentClient::isCurrentlyInTournament() {
    return mConnection.inTournament();
}

int TournamentClient::timeLeftInTournament() {
    return mConnection.secondsLeft();
}

std::string TournamentClient::getCurrentPlayerName() {
    // During a tournament the connection's name counts, as the one in the settings may have
    // changed since the search began.
    if (mConnection.inTournament())
        return mConnection.playerName();
    return cleanPlayerName(mConfig.playerName ? mConfig.playerName() : "");
}

void TournamentClient::pushDataToOtherPlayers(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length == 0)
        return;
    // Copies the bytes into a vector of their own, so the caller may reuse its buffer once this
    // returns.
    mConnection.sendPeerData(std::vector<uint8_t>(bytes, bytes + length));
}

void TournamentClient::reportScoreForCurrentTournament(uint32_t score) {
    mConnection.reportScore(score);
}

void TournamentClient::reportForfeitForCurrentTournament() {
    if (mHeldStart) {
        // Still on the dashboard: the game never saw this tournament start.
        mHeldStart.reset();
        closeDashboard(false);
    }
    mConnection.forfeit();
}

// ---- from the network thread to the main thread

void TournamentClient::queueEvent(TournamentEvent event) {
    {
        std::lock_guard lock(mEventsMutex);
        mEvents.push_back(std::move(event));
    }
    // Posted after the lock is released. Each event posts once, but one takeEvents() may empty the
    // queue for several, and the later calls then find nothing.
    postFromServiceThread(EVENTS_WAITING);
}

void TournamentClient::takeEvents() {
    std::vector<TournamentEvent> events;
    {
        std::lock_guard lock(mEventsMutex);
        // Swapped out so that handlers run without the lock: they can take time or lead to new
        // events, which wait for the next round.
        events.swap(mEvents);
    }
    for (const TournamentEvent& event : events)
        handle(event);
}

void TournamentClient::handle(const TournamentEvent& event) {
    // Log lines are written whichever search they belong to, so they come before the number check.
    if (event.kind == TournamentEvent::Kind::LOG) {
        log("%s", event.message.c_str());
        return;
    }
    // Checked per event, so when one handler cancels the search, the rest of the same batch is
    // dropped too.
    if (event.search != mSearch)
        return; // a search the player left
    switch (event.kind) {
    case TournamentEvent::Kind::QUEUED:
        if (mDashboard)
            mDashboard->showWaiting(event.botWaitSeconds);
        break;
    case TournamentEvent::Kind::STARTED:
        matchFound(event);
        break;
    case TournamentEvent::Kind::PEER_DATA:
        postPeerData(event.data, Notification::INCOMING_DATA_PACKET);
        break;
    case TournamentEvent::Kind::OPPONENT_LEFT:
        log("Tournament: %s left; playing on", event.data.sender.name.c_str());
        postPeerData(event.data, Notification::OPPONENT_LEFT);
        break;
    case TournamentEvent::Kind::ENDED:
        ended(event);
        break;
    case TournamentEvent::Kind::FAILED:
        failed(event.message);
        break;
    case TournamentEvent::Kind::LOG:
        break;
    }
}

void TournamentClient::matchFound(const TournamentEvent& event) {
    const protocol::PlayerInfo* opponent = nullptr;
    for (const protocol::PlayerInfo& player : event.start.players) {
        // The first player with another id counts as the opponent; with none, the dashboard shows
        // "?".
        if (player.id != event.playerId) {
            opponent = &player;
            break;
        }
    }
    log("Tournament: %s started, %u s, against %s%s", event.start.tournamentId.c_str(),
        event.start.timeSeconds, opponent ? opponent->name.c_str() : "nobody",
        opponent && opponent->isBot ? " (a robot)" : "");
    // Kept here while the dashboard shows the opponent; its callback, given in launchDashboard(),
    // calls startGame().
    mHeldStart = startRecord(event.start);
    mHeldStart->localPlayerId = event.playerId;
    if (mDashboard && mDashboard->getParent()) {
        // The dashboard shows who it is for a moment, then the game starts.
        mDashboard->showOpponent(opponent ? opponent->name : "?", opponent && opponent->isBot);
        return;
    }
    startGame();
}

void TournamentClient::startGame() {
    // The local reference keeps the record alive while the dashboard closes and the notification
    // is posted.
    engine::RefPtr<nextpeer::TournamentStartData> start = std::move(mHeldStart);
    closeDashboard(true);
    // The tournament may have ended while the opponent was on show; the game is then not told of a
    // start.
    if (start && mConnection.inTournament())
        postFromServiceThread(Notification::TOURNAMENT_STARTED, start.get());
}

void TournamentClient::ended(const TournamentEvent& event) {
    // The game never received a start, so it gets no TOURNAMENT_ENDED either; the end is treated
    // as a failed search.
    if (mHeldStart) {
        // Over before the game started it: the dashboard says why.
        mHeldStart.reset();
        failed(event.lost ? event.message : "The tournament ended before it could begin.");
        return;
    }
    nextpeer::TournamentEndData* record = nextpeer::TournamentEndData::create();
    record->connectionLost = event.lost;
    record->message = event.message;
    for (const protocol::RankEntry& rank : event.end.ranking)
        record->ranking.push_back({rank.name, rank.playerId, rank.score, rank.forfeited});
    // A lost connection still posts TOURNAMENT_ENDED below, with connectionLost set, so the game
    // leaves the tournament either way.
    if (event.lost) {
        log("Tournament: %s", event.message.c_str());
        if (mConfig.note)
            mConfig.note(CONNECTION_LOST_NOTE);
    } else {
        log("Tournament: %s ended (reason %d)", event.end.tournamentId.c_str(),
            static_cast<int>(event.end.reason));
    }
    postFromServiceThread(Notification::TOURNAMENT_ENDED, record);
}

void TournamentClient::failed(const std::string& message) {
    log("Tournament: %s", message.c_str());
    // With no dashboard on screen, the log line is the only trace of the failure.
    if (mDashboard && mDashboard->getParent())
        mDashboard->showProblem(message);
}

void TournamentClient::closeDashboard(bool startingGame) {
    if (!mDashboard)
        return;
    postFromServiceThread(Notification::DASHBOARD_WILL_DISAPPEAR);
    mDashboard->dismiss();
    mDashboard.reset();
    postFromServiceThread(Notification::DASHBOARD_DID_DISAPPEAR);
    // Sent only when the player goes back to what was there before, not when a tournament follows.
    if (!startingGame)
        postFromServiceThread(Notification::DASHBOARD_RETURN_TO_GAME);
}

// Serves both incoming data and an opponent leaving: the two carry the same sender details and
// differ in the notification's name.
void TournamentClient::postPeerData(const protocol::PeerData& data, const char* notification) {
    nextpeer::TournamentP2PData* record = nextpeer::TournamentP2PData::create();
    record->playerName = data.sender.name;
    record->playerId = data.sender.id;
    record->playerImageUrl = data.sender.imageUrl;
    record->playerIsBot = data.sender.isBot;
    record->message = data.data;
    postFromServiceThread(notification, record);
}
