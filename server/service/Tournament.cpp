/*
 * Runs one match: it starts the clock, checks and relays what players send, and ranks them at the
 * end. Player requests go through activePlayer, which admits only someone still in a running
 * match, and only accepted values change a score or reach the others. The clock, a stop, or the
 * last person dropping out leads to finish, which sends the ranking and then calls the end
 * callback. Nothing here is locked, so requests and timer callbacks must share one thread.
 */
#include "service/Tournament.h"

#include "protocol/PeerUpdate.h"
#include "service/Log.h"

#include <algorithm>

namespace server {

using protocol::EndReason;
using protocol::ErrorCode;

namespace {

constexpr uint32_t MAX_STRIKES = 3;

const char* reasonText(EndReason reason) {
    switch (reason) {
    case EndReason::TIME_UP:
        return "time up";
    case EndReason::ALL_FINISHED:
        return "every player forfeited or left";
    case EndReason::SERVER_STOPPING:
        return "server stopping";
    case EndReason::FORFEITED:
        return "forfeited";
    }
    return "?";
}

} // namespace

Tournament::Tournament(std::string id, std::string name, Duration length, Timers& timers, EndCallback onEnd)
    : mLength(length), mTimers(timers), mOnEnd(std::move(onEnd)) {
    mStart.tournamentId = std::move(id);
    mStart.name = std::move(name);
    // Whole seconds, rounded down, for the players' start record; the end timer uses the exact
    // length.
    mStart.timeSeconds =
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(length).count());
    mStart.gameControlled = false;
}

Tournament::~Tournament() {
    // The timer's callback holds this, so it must not outlive the tournament.
    mTimers.cancel(mEndTimer);
}

void Tournament::addPlayer(const protocol::PlayerInfo& info, Participant* participant) {
    Player player;
    player.info = info;
    player.participant = participant;
    player.recording.playerName = info.name;
    mPlayers.push_back(std::move(player));
    mStart.players.push_back(info);
}

void Tournament::addOwnedPlayer(const protocol::PlayerInfo& info, std::unique_ptr<Participant> participant) {
    addPlayer(info, participant.get());
    // Moving the unique_ptr does not move the participant, so the raw pointer stored by addPlayer
    // stays valid.
    mPlayers.back().owned = std::move(participant);
}

void Tournament::start(uint32_t seed) {
    mStart.seed = seed;
    // The state and clock are set before anyone is told, so a participant that answers from inside
    // tournamentStarted already finds a running match.
    mStarted = true;
    mStartedAt = mTimers.now();
    mEndTimer = mTimers.after(mLength, [this] { finish(EndReason::TIME_UP); });
    for (Player& player : mPlayers) {
        if (player.participant != nullptr) {
            player.participant->tournamentStarted(mStart);
        }
    }
}

void Tournament::stop(EndReason reason) {
    if (!mFinished) {
        finish(reason);
    }
}

bool Tournament::hasPlayer(const std::string& playerId) const {
    return std::any_of(mPlayers.begin(), mPlayers.end(),
                       [&](const Player& p) { return p.info.id == playerId; });
}

// Null before the start, after the end, for an unknown id and after a forfeit; callers answer each
// with NOT_IN_TOURNAMENT. The pointer goes into mPlayers, so adding a player would invalidate it.
Tournament::Player* Tournament::activePlayer(const std::string& playerId) {
    if (!mStarted || mFinished) {
        return nullptr;
    }
    for (Player& player : mPlayers) {
        if (player.info.id == playerId) {
            return player.forfeited ? nullptr : &player;
        }
    }
    return nullptr;
}

void Tournament::record(Player& player, Recording::Kind kind, int64_t value) {
    std::vector<Recording::Event>& events = player.recording.events;
    // The same update again changes nothing a replay would show: kept once.
    for (auto last = events.rbegin(); last != events.rend(); ++last) {
        if (last->kind == kind) {
            if (last->value == value) {
                return;
            }
            break;
        }
    }
    // Tested after the duplicate check, so a repeat at the limit does not mark the recording full.
    // Once full, recordings() no longer calls the game complete.
    if (events.size() >= MAX_RECORDED_EVENTS) {
        player.recordingFull = true;
        return;
    }
    const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(mTimers.now() - mStartedAt);
    events.push_back({at, kind, value});
}

Refusal Tournament::relay(const std::string& playerId, const std::vector<uint8_t>& data) {
    Player* sender = activePlayer(playerId);
    if (sender == nullptr) {
        return ErrorCode::NOT_IN_TOURNAMENT;
    }
    if (const auto update = protocol::PeerUpdate::fromBytes(data)) {
        // The value is an unsigned field, as the reported score is.
        const auto value = static_cast<uint32_t>(update->value);
        if (update->kind == protocol::PeerUpdate::Kind::SCORE) {
            // Kept apart from the reported score, which alone decides the ranking: after an update
            // of 350, a first report of 300 is not a decrease.
            if (value < sender->lastScoreUpdate) {
                return ErrorCode::SCORE_DECREASED;
            }
            if (!plausible(value)) {
                return ErrorCode::IMPLAUSIBLE_SCORE;
            }
            sender->lastScoreUpdate = value;
            record(*sender, Recording::Kind::SCORE_UPDATE, value);
        } else {
            if (value > MAX_STRIKES) {
                return ErrorCode::STRIKES_OUT_OF_RANGE;
            }
            record(*sender, Recording::Kind::STRIKE_UPDATE, value);
        }
    }
    // The bytes go out as they came in, with the sender's info added. A refused update has
    // returned by now, so no opponent sees it.
    protocol::PeerData relayed{mStart.tournamentId, sender->info, data};
    for (Player& player : mPlayers) {
        if (&player != sender && !player.forfeited && player.participant != nullptr) {
            player.participant->peerData(relayed);
        }
    }
    return std::nullopt;
}

Refusal Tournament::reportScore(const std::string& playerId, uint32_t score) {
    Player* player = activePlayer(playerId);
    if (player == nullptr) {
        return ErrorCode::NOT_IN_TOURNAMENT;
    }
    // An equal score is accepted again, and record() drops the repeat.
    if (score < player->score) {
        return ErrorCode::SCORE_DECREASED;
    }
    if (!plausible(score)) {
        return ErrorCode::IMPLAUSIBLE_SCORE;
    }
    player->score = score;
    record(*player, Recording::Kind::SCORE_REPORT, score);
    return std::nullopt;
}

Refusal Tournament::forfeit(const std::string& playerId) {
    Player* player = activePlayer(playerId);
    if (player == nullptr) {
        return ErrorCode::NOT_IN_TOURNAMENT;
    }
    // Set before anything is sent: the player's own end record then shows the forfeit, and
    // finish() skips them, so they are not sent a second end.
    player->forfeited = true;
    Log::write(LogLevel::INFO, "tournament " + id() + ": " + player->info.id + " forfeits");
    if (player->participant != nullptr) {
        player->participant->tournamentEnded(endRecord(EndReason::FORFEITED));
    }
    tellOthersLeft(*player);
    // Comes last because it may finish the match and run the end callback; player is not used
    // after it.
    endIfNoPersonLeft();
    return std::nullopt;
}

void Tournament::leave(const std::string& playerId) {
    for (Player& player : mPlayers) {
        if (player.info.id == playerId) {
            // Cleared even before the start or after the end, so nothing more is sent to a
            // connection that is gone.
            player.participant = nullptr;
            if (!player.forfeited && mStarted && !mFinished) {
                player.forfeited = true;
                Log::write(LogLevel::INFO,
                           "tournament " + id() + ": " + playerId + " left, counted as a forfeit");
                tellOthersLeft(player);
                endIfNoPersonLeft();
            }
            return;
        }
    }
}

void Tournament::tellOthersLeft(const Player& gone) {
    const protocol::OpponentLeft left{mStart.tournamentId, gone.info};
    for (Player& player : mPlayers) {
        if (&player != &gone && !player.forfeited && player.participant != nullptr) {
            player.participant->opponentLeft(left);
        }
    }
}

// Bots do not keep a match going: one person against three bots ends when that person forfeits,
// while with two people the other plays on.
void Tournament::endIfNoPersonLeft() {
    const bool personPlaying = std::any_of(mPlayers.begin(), mPlayers.end(),
                                           [](const Player& p) { return !p.info.isBot && !p.forfeited; });
    if (!personPlaying && !mFinished) {
        finish(EndReason::ALL_FINISHED);
    }
}

std::vector<protocol::RankEntry> Tournament::ranking() const {
    std::vector<protocol::RankEntry> entries;
    for (const Player& player : mPlayers) {
        entries.push_back({player.info.id, player.info.name, player.score, player.forfeited});
    }
    return rank(std::move(entries));
}

std::vector<protocol::RankEntry> Tournament::rank(std::vector<protocol::RankEntry> entries) {
    // Stable, so full ties keep the start order. A forfeited 500, a played 500 and a 300 rank as
    // the played 500, the forfeited 500, then the 300.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const protocol::RankEntry& left, const protocol::RankEntry& right) {
                         if (left.score != right.score) {
                             return left.score > right.score;
                         }
                         return !left.forfeited && right.forfeited;
                     });
    return entries;
}

protocol::TournamentEnd Tournament::endRecord(EndReason reason) const {
    return protocol::TournamentEnd{mStart.tournamentId, reason, ranking()};
}

void Tournament::finish(EndReason reason) {
    // Set first, so a participant or callback that calls back in is refused by activePlayer, and a
    // further stop() does nothing.
    mFinished = true;
    mEndReason = reason;
    mTimers.cancel(mEndTimer);
    // Built once, so the log line and the players still in show the same ranking.
    const protocol::TournamentEnd end = endRecord(reason);
    std::string line = "end " + id() + " (" + reasonText(reason) + "):";
    for (const protocol::RankEntry& entry : end.ranking) {
        line += " " + entry.name + " " + std::to_string(entry.score) + (entry.forfeited ? " (forfeit)" : "");
    }
    Log::write(LogLevel::INFO, line);
    for (Player& player : mPlayers) {
        if (!player.forfeited && player.participant != nullptr) {
            player.participant->tournamentEnded(end);
        }
    }
    // The last step, after every use of the members.
    if (mOnEnd) {
        mOnEnd(*this);
    }
}

std::vector<Recording> Tournament::recordings() const {
    std::vector<Recording> games;
    for (const Player& player : mPlayers) {
        if (!player.info.isBot) {
            // A copy: the score and forfeit are filled in from the live player here, so the stored
            // recording stays as it was.
            Recording game = player.recording;
            game.finalScore = player.score;
            game.forfeited = player.forfeited;
            game.complete =
                mFinished && mEndReason == EndReason::TIME_UP && !player.forfeited && !player.recordingFull;
            games.push_back(std::move(game));
        }
    }
    return games;
}

int Tournament::secondsLeft() const {
    if (!mStarted || mFinished) {
        return 0;
    }
    const auto left = mLength - (mTimers.now() - mStartedAt);
    // With 120 seconds set and 30.4 gone, 89.6 becomes 89. The clamp covers a timer that fires
    // late.
    return std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(left).count()));
}

} // namespace server
