/*
 * Pairs players who ask for a match and routes the calls of playing ones to their tournament,
 * which runs here or in another process. A new member is offered to the queue; the answer brings a
 * partner or a wait, and a wait that runs out brings a bot. Queue and timer callbacks carry ids
 * and look the member up again, since it may have left or been seated meanwhile. The member's
 * state decides which steps are still allowed. Objects that may still be on the call stack are
 * destroyed through deferred().
 */
#include "service/Lobby.h"

#include "protocol/PeerUpdate.h"
#include "service/ClusterLink.h"
#include "service/Log.h"
#include "service/RecordedBot.h"

#include <algorithm>

namespace server {

using protocol::ErrorCode;

namespace {

constexpr const char* BOT_NAMES[] = {"Robo Rita", "Clever Clive", "Word Wendy", "Spelling Sam", "Letter Lou"};

// Rounds up and stays within 1 to 65535: 1500 ms gives 2, and 0 ms gives 1. So the 0 that
// findMatch sends when bots are off cannot come from a short wait.
uint16_t wholeSeconds(std::chrono::milliseconds wait) {
    return static_cast<uint16_t>(std::clamp<int64_t>((wait.count() + 999) / 1000, 1, 65535));
}

} // namespace

Lobby::Lobby(const ServiceConfig& config, Timers& timers, RecordingStore& recordings, MatchQueue& queue,
             ServiceStats& stats)
    : mConfig(config), mTimers(timers), mRecordings(recordings), mQueue(queue), mStats(stats),
      mRandom(std::random_device{}()) {}

// The timer callbacks capture this, and mTimers is only borrowed, so whatever is still pending
// must be cancelled before the members go.
Lobby::~Lobby() {
    for (auto& [id, member] : mMembers) {
        mTimers.cancel(member.botTimer);
    }
    for (TimerId timer : mDeferred) {
        mTimers.cancel(timer);
    }
    for (auto& [id, game] : mRemoteTournaments) {
        mTimers.cancel(game.endTimer);
    }
}

// Runs work from a zero-delay timer, after the current calls have unwound. The id is known only
// once after() returns, so the callback reads it through a shared pointer.
void Lobby::deferred(std::function<void()> work) {
    auto id = std::make_shared<TimerId>(0);
    *id = mTimers.after(Duration::zero(), [this, id, work = std::move(work)] {
        // Forgotten before the work runs, so mDeferred holds only timers that have yet to fire.
        mDeferred.erase(*id);
        work();
    });
    mDeferred.insert(*id);
}

// Counts whoever is not playing, including players who have left but whose queue answer is still
// due.
size_t Lobby::waitingCount() const {
    return std::count_if(mMembers.begin(), mMembers.end(),
                         [](const auto& item) { return item.second.state != State::PLAYING; });
}

// The pointer is borrowed. A finished tournament is still found until its deferred erase has run.
Tournament* Lobby::findTournament(const std::string& tournamentId) {
    auto found = mTournaments.find(tournamentId);
    return found != mTournaments.end() ? found->second.get() : nullptr;
}

QueueEntry Lobby::entryOf(const Member& member) const {
    return QueueEntry{mConfig.serverId, member.info.id, member.info.name};
}

// No refusal means the request was accepted; the match comes later through the participant. A
// player who left while a queue answer was due still has a member here, and is refused under the
// same id until that answer arrives.
Refusal Lobby::findMatch(const protocol::PlayerInfo& player, Participant& participant) {
    if (mMembers.count(player.id) != 0) {
        return ErrorCode::ALREADY_IN_MATCH;
    }
    Member& member = mMembers[player.id];
    member.info = player;
    member.participant = &participant;
    // Told before the offer, so that the start of a tournament cannot reach the client ahead of
    // it.
    participant.matchQueued(mConfig.botsEnabled ? wholeSeconds(mConfig.botWait) : 0);
    offer(player.id);
    return std::nullopt;
}

// The member must exist, as at() throws otherwise. Also used to offer a waiting player again,
// which is why an old bot timer is cancelled first: the bot wait starts over once the queue has
// answered.
void Lobby::offer(const std::string& playerId) {
    Member& member = mMembers.at(playerId);
    mTimers.cancel(member.botTimer);
    member.botTimer = 0;
    member.state = State::OFFERING;
    mQueue.offer(entryOf(member), [this, playerId](std::optional<QueueEntry> partner) {
        offerAnswered(playerId, std::move(partner));
    });
}

// Settles an offer. cancel and leave only set flags while the offer is out, so this is where they
// take effect: a partner found for such a player is handed back, and the player's own entry is
// withdrawn.
void Lobby::offerAnswered(const std::string& playerId, std::optional<QueueEntry> partner) {
    auto found = mMembers.find(playerId);
    if (found == mMembers.end()) {
        return;
    }
    Member& member = found->second;
    if (member.state == State::PLAYING) {
        return; // taken by another process while the offer was out
    }
    if (partner && (member.gone || member.cancelWanted)) {
        // Our player went while the offer was out: the partner waits on.
        if (partner->serverId == mConfig.serverId) {
            offer(partner->playerId);
        } else if (mCluster != nullptr) {
            mCluster->returnToQueue(*partner);
        }
        // From here on the member is treated as unmatched and goes to the withdrawal below.
        partner.reset();
    }
    if (partner) {
        match(member, *partner);
        return;
    }
    member.state = State::WAITING;
    if (member.gone || member.cancelWanted) {
        member.state = State::WITHDRAWING;
        mQueue.withdraw(entryOf(member),
                        [this, playerId](bool removed) { withdrawn(playerId, removed, false); });
        return;
    }
    // With bots off no timer is set, and the player waits until a partner comes or the wait is
    // cancelled.
    if (mConfig.botsEnabled) {
        member.botTimer = mTimers.after(mConfig.botWait, [this, playerId] { botWaitOver(playerId); });
    }
}

// The entry has to leave the queue before a bot is seated, or another process could still take the
// player for a second match. withdrawn() makes the bot match once the removal is confirmed.
void Lobby::botWaitOver(const std::string& playerId) {
    auto found = mMembers.find(playerId);
    if (found == mMembers.end() || found->second.state != State::WAITING) {
        return;
    }
    // The timer has fired, so its id must not be cancelled later.
    found->second.botTimer = 0;
    found->second.state = State::WITHDRAWING;
    mQueue.withdraw(entryOf(found->second),
                    [this, playerId](bool removed) { withdrawn(playerId, removed, true); });
}

// Answers a withdrawal; removed tells whether the entry was still in the queue. A cancel that
// arrives during a withdrawal made for a bot wins over the bot.
void Lobby::withdrawn(const std::string& playerId, bool removed, bool forBot) {
    auto found = mMembers.find(playerId);
    if (found == mMembers.end() || found->second.state != State::WITHDRAWING) {
        return; // matched from another process meanwhile
    }
    Member& member = found->second;
    if (!removed) {
        // Another process took the player; its tournament start is on its way, and finds no one
        // when the player has gone.
        if (member.gone) {
            mMembers.erase(found);
        }
        // A player who is still here stays WITHDRAWING until joinRemote seats it or requeue offers
        // it again. joinRemote does not look at cancelWanted, so a cancel that came too late ends
        // in a tournament.
        return;
    }
    if (member.gone) {
        mMembers.erase(found);
    } else if (member.cancelWanted || !forBot) {
        // Copied out because the erase destroys the member. The participant hears of it last, when
        // its id is free for a new findMatch.
        Participant* participant = member.participant;
        mMembers.erase(found);
        participant->matchCancelled();
    } else {
        matchWithBot(member);
    }
}

// Success means the cancel was noted, not that it is done: matchCancelled follows when the queue
// confirms. With an offer or withdrawal under way only the flag is set, and the pending answer
// finishes the job.
Refusal Lobby::cancel(const std::string& playerId) {
    auto found = mMembers.find(playerId);
    if (found == mMembers.end() || found->second.state == State::PLAYING) {
        return ErrorCode::NOT_QUEUED;
    }
    Member& member = found->second;
    member.cancelWanted = true;
    if (member.state == State::WAITING) {
        mTimers.cancel(member.botTimer);
        member.botTimer = 0;
        member.state = State::WITHDRAWING;
        mQueue.withdraw(entryOf(member),
                        [this, playerId](bool removed) { withdrawn(playerId, removed, false); });
    }
    return std::nullopt;
}

// The map holds the tournament by pointer, so the returned reference stays good while other
// tournaments come and go.
Tournament& Lobby::newTournament() {
    const std::string id = mConfig.idPrefix() + "-t" + std::to_string(mNextTournament++);
    auto tournament = std::make_unique<Tournament>(id, mConfig.tournamentName, mConfig.tournamentLength,
                                                   mTimers, [this](Tournament& t) { tournamentOver(t); });
    Tournament& made = *tournament;
    made.setScoreBounds(mConfig.scoreBounds);
    mTournaments.emplace(id, std::move(tournament));
    return made;
}

// State and tournament id are set before the tournament gets the participant, because handleFor
// refuses calls from a member without both.
void Lobby::seat(Tournament& tournament, Member& member) {
    mTimers.cancel(member.botTimer);
    member.botTimer = 0;
    member.state = State::PLAYING;
    member.tournamentId = tournament.id();
    tournament.addPlayer(member.info, member.participant);
}

// Seats both players and starts the tournament, or offers first again when the partner cannot be
// used. Both must be seated before start.
void Lobby::match(Member& first, const QueueEntry& partner) {
    Tournament* tournament = nullptr;
    if (partner.serverId == mConfig.serverId) {
        auto other = mMembers.find(partner.playerId);
        // A partner who is still OFFERING or WITHDRAWING is accepted. Its own queue answer then
        // finds it PLAYING and does nothing.
        if (other == mMembers.end() || other->second.state == State::PLAYING || other->second.gone) {
            offer(first.info.id); // a stale entry: look again
            return;
        }
        tournament = &newTournament();
        seat(*tournament, other->second);
    } else if (mCluster != nullptr) {
        tournament = &newTournament();
        // Remembered so that serverGone can take this player out if its process disappears.
        mRemoteSeats[tournament->id()].push_back(partner);
        auto remote = mCluster->remotePlayer(partner, tournament->id());
        // The tournament owns the object that speaks for a remote player, whereas a local
        // participant is only lent to it.
        tournament->addOwnedPlayer(protocol::PlayerInfo{partner.playerName, partner.playerId, "", false},
                                   std::move(remote));
    } else {
        // Without a cluster link a player of another process cannot be reached.
        offer(first.info.id);
        return;
    }
    seat(*tournament, first);
    const uint32_t seed = static_cast<uint32_t>(mRandom());
    Log::write(LogLevel::INFO, "match " + tournament->id() + ": " + partner.playerName + " (" +
                                   partner.playerId + ") vs " + first.info.name + " (" + first.info.id + ")");
    tournament->start(seed);
}

// Called only after the queue has confirmed the removal, so no other match can claim the member.
void Lobby::matchWithBot(Member& member) {
    Tournament& tournament = newTournament();
    const std::string botId = mConfig.idPrefix() + "-b" + std::to_string(mNextBot++);
    const std::string botName = BOT_NAMES[mRandom() % std::size(BOT_NAMES)];
    auto bot = std::make_unique<RecordedBot>(botId, mRecordings.pick(mRandom), mTimers);
    // Joined while the pointer is still held here; addOwnedPlayer moves it away below.
    bot->joinTournament(tournament);
    seat(tournament, member);
    tournament.addOwnedPlayer(protocol::PlayerInfo{botName, botId, "", true}, std::move(bot));
    ++mStats.botsStarted;
    Log::write(LogLevel::INFO, "match " + tournament.id() + ": " + member.info.name + " (" + member.info.id +
                                   ") vs bot " + botName + " (" + botId + ")");
    tournament.start(static_cast<uint32_t>(mRandom()));
}

void Lobby::tournamentOver(Tournament& tournament) {
    // Only games played to their end go to the bots' pool; the scores in them were all checked.
    for (const Recording& game : tournament.recordings()) {
        if (game.complete) {
            mRecordings.save(game);
        }
    }
    // The tournament id is compared because a player who forfeited may already be queued or
    // playing again under the same player id.
    for (const protocol::PlayerInfo& player : tournament.startRecord().players) {
        auto found = mMembers.find(player.id);
        if (found != mMembers.end() && found->second.tournamentId == tournament.id()) {
            mMembers.erase(found);
        }
    }
    mRemoteSeats.erase(tournament.id());
    // Not destroyed here: the tournament is still on the stack.
    const std::string id = tournament.id();
    // The id is captured by value, since the erase destroys the tournament it came from.
    deferred([this, id] { mTournaments.erase(id); });
}

// Finds where a player's calls go, a local tournament or the handle to a remote one. The id must
// match the member's current tournament, so a late message for an earlier game gets null.
TournamentHandle* Lobby::handleFor(const std::string& playerId, const std::string& tournamentId) {
    auto member = mMembers.find(playerId);
    if (member == mMembers.end() || member->second.state != State::PLAYING ||
        member->second.tournamentId != tournamentId) {
        return nullptr;
    }
    if (Tournament* local = findTournament(tournamentId)) {
        return local;
    }
    auto remote = mRemoteTournaments.find(tournamentId);
    return remote != mRemoteTournaments.end() ? remote->second.handle.get() : nullptr;
}

Refusal Lobby::relay(const std::string& playerId, const std::string& tournamentId,
                     const std::vector<uint8_t>& data) {
    TournamentHandle* handle = handleFor(playerId, tournamentId);
    return handle != nullptr ? handle->relay(playerId, data) : ErrorCode::NOT_IN_TOURNAMENT;
}

Refusal Lobby::reportScore(const std::string& playerId, const std::string& tournamentId, uint32_t score) {
    TournamentHandle* handle = handleFor(playerId, tournamentId);
    if (handle == nullptr) {
        return ErrorCode::NOT_IN_TOURNAMENT;
    }
    const Refusal refusal = handle->reportScore(playerId, score);
    // For a remote game the best accepted score is kept here too, because endRemote and forfeit
    // may have to rank without the owner. Reports of 120 and then 90 leave 120.
    auto remote = mRemoteTournaments.find(tournamentId);
    if (!refusal && remote != mRemoteTournaments.end()) {
        uint32_t& known = remote->second.scores[playerId];
        known = std::max(known, score);
    }
    return refusal;
}

Refusal Lobby::forfeit(const std::string& playerId, const std::string& tournamentId) {
    TournamentHandle* handle = handleFor(playerId, tournamentId);
    if (handle == nullptr) {
        return ErrorCode::NOT_IN_TOURNAMENT;
    }
    auto remote = mRemoteTournaments.find(tournamentId);
    if (remote != mRemoteTournaments.end()) {
        // The owner's answer would come too late or never: the end is answered here, at once.
        handle->forfeit(playerId);
        RemoteGame& game = remote->second;
        std::vector<protocol::RankEntry> entries;
        for (const protocol::PlayerInfo& player : game.start.players) {
            // Indexing scores gives 0 for a player whose score never became known. Only the caller
            // is marked as forfeited.
            entries.push_back({player.id, player.name, game.scores[player.id], player.id == playerId});
        }
        // Fetched before release, which erases the member holding it.
        Participant* participant = localParticipant(playerId);
        release(playerId);
        if (participant != nullptr) {
            participant->tournamentEnded(protocol::TournamentEnd{tournamentId, protocol::EndReason::FORFEITED,
                                                                 Tournament::rank(std::move(entries))});
        }
        return std::nullopt;
    }
    // Free to look for the next match at once; the tournament plays on without the player.
    release(playerId);
    // The handle is still valid: it is a Tournament in mTournaments, and release does not touch
    // that map.
    return handle->forfeit(playerId);
}

// Drops the member and, for a remote game, its end timer and handle. A local tournament is left
// running.
void Lobby::release(const std::string& playerId) {
    auto found = mMembers.find(playerId);
    if (found == mMembers.end()) {
        return;
    }
    const std::string tournamentId = found->second.tournamentId;
    mMembers.erase(found);
    auto remote = mRemoteTournaments.find(tournamentId);
    if (remote != mRemoteTournaments.end()) {
        mTimers.cancel(remote->second.endTimer);
        // Kept until the call that released the player has returned through it.
        auto handle = std::shared_ptr<TournamentHandle>(std::move(remote->second.handle));
        mRemoteTournaments.erase(remote);
        // The empty function exists only to hold the handle until the timer has run. It is a
        // shared_ptr because std::function needs captures that can be copied.
        deferred([handle] {});
    }
}

// The participant pointer is cleared at once and must not be used again. The member itself may
// stay for a while, since a queue answer that is still due needs it to hand a found partner back.
void Lobby::leave(const std::string& playerId) {
    auto found = mMembers.find(playerId);
    if (found == mMembers.end()) {
        return;
    }
    Member& member = found->second;
    member.gone = true;
    member.participant = nullptr;
    switch (member.state) {
    case State::OFFERING:
    case State::WITHDRAWING:
        return; // finished when the queue answers
    case State::WAITING:
        mTimers.cancel(member.botTimer);
        member.state = State::WITHDRAWING;
        mQueue.withdraw(entryOf(member),
                        [this, playerId](bool removed) { withdrawn(playerId, removed, false); });
        return;
    case State::PLAYING: {
        // Looked up before release, as handleFor needs the member. Deferred destruction keeps a
        // remote handle usable for the call below.
        TournamentHandle* handle = handleFor(playerId, member.tournamentId);
        release(playerId);
        if (handle != nullptr) {
            handle->leave(playerId);
        }
        return;
    }
    }
}

// Ends the tournaments only; players in the queue are not touched. Pointers and ids are collected
// first because ending a game changes the maps. The pointers stay good since tournamentOver defers
// the destruction.
void Lobby::stopAll() {
    std::vector<Tournament*> running;
    for (auto& [id, tournament] : mTournaments) {
        running.push_back(tournament.get());
    }
    for (Tournament* tournament : running) {
        tournament->stop(protocol::EndReason::SERVER_STOPPING);
    }
    std::vector<std::string> remote;
    for (auto& [id, game] : mRemoteTournaments) {
        remote.push_back(id);
    }
    for (const std::string& id : remote) {
        auto found = mRemoteTournaments.find(id);
        if (found != mRemoteTournaments.end()) {
            // The owner is told first, while the handle is still in place; endRemote then releases
            // it.
            found->second.handle->leave(found->second.playerId);
            endRemote(id, protocol::EndReason::SERVER_STOPPING, false);
        }
    }
}

// Seats a local player in a tournament that another process runs. If the player is gone or already
// playing, the owner is told that it leaves. Otherwise any waiting state will do, as the start may
// overtake the queue's own answer.
void Lobby::joinRemote(const std::string& playerId, const protocol::TournamentStart& start,
                       const std::string& ownerId, std::unique_ptr<TournamentHandle> remote) {
    auto found = mMembers.find(playerId);
    if (found == mMembers.end() || found->second.gone || found->second.state == State::PLAYING) {
        remote->leave(playerId);
        return;
    }
    Member& member = found->second;
    mTimers.cancel(member.botTimer);
    member.botTimer = 0;
    member.state = State::PLAYING;
    member.tournamentId = start.tournamentId;
    RemoteGame& game = mRemoteTournaments[start.tournamentId];
    game.handle = std::move(remote);
    game.start = start;
    game.ownerId = ownerId;
    game.playerId = playerId;
    const std::string tournamentId = start.tournamentId;
    // Ends the game here if the owner's end record does not arrive within the playing time plus
    // the grace. release cancels this timer when the game ends earlier.
    game.endTimer =
        mTimers.after(std::chrono::seconds(start.timeSeconds) + REMOTE_END_GRACE, [this, tournamentId] {
            auto late = mRemoteTournaments.find(tournamentId);
            if (late != mRemoteTournaments.end()) {
                late->second.endTimer = 0;
                Log::write(LogLevel::WARN, "tournament " + tournamentId + ": no end from " +
                                               late->second.ownerId + "; ended here");
                endRemote(tournamentId, protocol::EndReason::TIME_UP, false);
            }
        });
    // Sent last, when handleFor can already find the game for whatever the client does next.
    member.participant->tournamentStarted(start);
}

// Writes the end record in the owner's place, from the start record and the scores seen here. With
// othersForfeited, a local player at 80 against 120 is listed as not forfeited and the opponent as
// forfeited.
void Lobby::endRemote(const std::string& tournamentId, protocol::EndReason reason, bool othersForfeited) {
    auto found = mRemoteTournaments.find(tournamentId);
    if (found == mRemoteTournaments.end()) {
        return;
    }
    RemoteGame& game = found->second;
    std::vector<protocol::RankEntry> entries;
    for (const protocol::PlayerInfo& player : game.start.players) {
        entries.push_back(
            {player.id, player.name, game.scores[player.id], othersForfeited && player.id != game.playerId});
    }
    const protocol::TournamentEnd end{tournamentId, reason, Tournament::rank(std::move(entries))};
    // Copied, since release erases the game that holds it.
    const std::string playerId = game.playerId;
    Participant* participant = localParticipant(playerId);
    release(playerId);
    if (participant != nullptr) {
        participant->tournamentEnded(end);
    }
}

// Null unless the player is seated, so late messages from other processes fall away.
Participant* Lobby::localParticipant(const std::string& playerId) {
    auto found = mMembers.find(playerId);
    return found != mMembers.end() && found->second.state == State::PLAYING ? found->second.participant
                                                                            : nullptr;
}

void Lobby::remotePeerData(const std::string& playerId, const protocol::PeerData& data) {
    Participant* participant = localParticipant(playerId);
    if (participant == nullptr) {
        return;
    }
    auto game = mRemoteTournaments.find(data.tournamentId);
    if (game != mRemoteTournaments.end()) {
        // Score updates are read in passing, so that opponents' scores are known if the game must
        // be ended here. Data that does not decode is still passed on.
        if (const auto update = protocol::PeerUpdate::fromBytes(data.data);
            update && update->kind == protocol::PeerUpdate::Kind::SCORE) {
            uint32_t& known = game->second.scores[data.sender.id];
            known = std::max(known, static_cast<uint32_t>(update->value));
        }
    }
    participant->peerData(data);
}

// The release comes first: it stops the end timer, so no second end follows, and the player can
// ask for a new match from within the call.
void Lobby::remoteEnded(const std::string& playerId, const protocol::TournamentEnd& end) {
    Participant* participant = localParticipant(playerId);
    if (participant == nullptr) {
        return;
    }
    release(playerId);
    participant->tournamentEnded(end);
}

} // namespace server

namespace server {

// Offers a player again who has no tournament yet. If a cancel or departure was noted meanwhile,
// it is completed here instead, and only a player who is still present is told.
void Lobby::requeue(const std::string& playerId) {
    auto found = mMembers.find(playerId);
    if (found == mMembers.end() || found->second.state == State::PLAYING) {
        return;
    }
    if (found->second.gone || found->second.cancelWanted) {
        Participant* participant = found->second.gone ? nullptr : found->second.participant;
        mMembers.erase(found);
        if (participant != nullptr) {
            participant->matchCancelled();
        }
        return;
    }
    offer(playerId);
}

} // namespace server

namespace server {

// Takes only WAITING members, because the others have a queue answer pending that will move them
// on. The ids are collected first, so mMembers is not being walked while offers change it.
void Lobby::reofferWaiting() {
    std::vector<std::string> waiting;
    for (const auto& [id, member] : mMembers) {
        if (member.state == State::WAITING && !member.gone && !member.cancelWanted) {
            waiting.push_back(id);
        }
    }
    for (const std::string& id : waiting) {
        offer(id);
    }
}

// Names the processes that matter to games in progress, in both directions: owners of tournaments
// our players are in, and homes of remote players seated here. The set removes repeats.
std::set<std::string> Lobby::remoteServers() const {
    std::set<std::string> servers;
    for (const auto& [id, game] : mRemoteTournaments) {
        servers.insert(game.ownerId);
    }
    for (const auto& [id, seats] : mRemoteSeats) {
        for (const QueueEntry& seat : seats) {
            servers.insert(seat.serverId);
        }
    }
    return servers;
}

// Handles both directions. Tournaments the lost process owned end here with the other players
// marked as forfeited, and its players leave the tournaments that run here.
void Lobby::serverGone(const std::string& serverId) {
    std::vector<std::string> owned;
    for (const auto& [id, game] : mRemoteTournaments) {
        if (game.ownerId == serverId) {
            owned.push_back(id);
        }
    }
    for (const std::string& id : owned) {
        Log::write(LogLevel::INFO, "tournament " + id + ": its process " + serverId + " is gone; ended here");
        endRemote(id, protocol::EndReason::ALL_FINISHED, true);
    }
    // Collected before anyone leaves, because a departure can end a tournament, and tournamentOver
    // then erases its entry in mRemoteSeats.
    std::vector<std::pair<std::string, std::string>> left;
    for (const auto& [id, seats] : mRemoteSeats) {
        for (const QueueEntry& seat : seats) {
            if (seat.serverId == serverId) {
                left.emplace_back(id, seat.playerId);
            }
        }
    }
    for (const auto& [tournamentId, playerId] : left) {
        if (Tournament* tournament = findTournament(tournamentId)) {
            tournament->leave(playerId);
        }
    }
}

} // namespace server
