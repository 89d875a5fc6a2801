/*
 * Replays a recorded game against the clock. The start of the tournament sets the time origin,
 * scheduleNext keeps one timer for the event at mNext, and play turns each event into a request
 * under the bot's own player id. The end of the tournament stops the chain.
 */
#include "service/RecordedBot.h"

#include "protocol/PeerUpdate.h"

namespace server {

RecordedBot::RecordedBot(std::string playerId, Recording game, Timers& timers)
    : mPlayerId(std::move(playerId)), mGame(std::move(game)), mTimers(timers) {}

RecordedBot::~RecordedBot() {
    // The timer's callback captures this, so it must not outlive the bot.
    mTimers.cancel(mTimer);
}

void RecordedBot::tournamentStarted(const protocol::TournamentStart&) {
    mStartedAt = mTimers.now();
    mNext = 0;
    scheduleNext();
}

void RecordedBot::tournamentEnded(const protocol::TournamentEnd&) {
    mTimers.cancel(mTimer);
    mTimer = 0;
    // Needed when the end arrives from inside play: the replay loop and the scheduleNext after it
    // then both find nothing left.
    mNext = mGame.events.size();
}

void RecordedBot::scheduleNext() {
    if (mNext >= mGame.events.size()) {
        return;
    }
    // Counted from the start, not from the previous event, so delays do not add up: an event at
    // 6000 ms scheduled at 5900 ms waits 100 ms.
    const TimePoint due = mStartedAt + mGame.events[mNext].at;
    mTimer = mTimers.after(due - mTimers.now(), [this] {
        mTimer = 0;
        // Every event due by now goes at once, in recorded order.
        while (mNext < mGame.events.size() && mStartedAt + mGame.events[mNext].at <= mTimers.now()) {
            play(mGame.events[mNext++]);
        }
        scheduleNext();
    });
}

void RecordedBot::play(const Recording::Event& event) {
    if (mTournament == nullptr) {
        return;
    }
    const auto value = static_cast<int32_t>(event.value);
    switch (event.kind) {
    case Recording::Kind::SCORE_UPDATE:
        mTournament->relay(mPlayerId,
                           protocol::PeerUpdate{protocol::PeerUpdate::Kind::SCORE, value}.toBytes());
        break;
    case Recording::Kind::STRIKE_UPDATE:
        mTournament->relay(mPlayerId,
                           protocol::PeerUpdate{protocol::PeerUpdate::Kind::STRIKES, value}.toBytes());
        break;
    case Recording::Kind::SCORE_REPORT:
        mTournament->reportScore(mPlayerId, static_cast<uint32_t>(event.value));
        break;
    }
}

} // namespace server
