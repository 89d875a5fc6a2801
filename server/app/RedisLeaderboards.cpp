/*
 * Keeps each leaderboard in a Redis sorted set, with a local copy of the last known top for when a
 * command gets no reply. A submitted score enters the local copy at once and then goes to Redis; a
 * null reply parks it among the unsent scores, which a resend puts through the same submit path. A
 * query refreshes the local copy if Redis answers with an array and is answered from that copy
 * either way. The reply callbacks hold a plain this, so the object must outlive every command it
 * has issued.
 */
#include "app/RedisLeaderboards.h"

#include "protocol/Limits.h"
#include "service/LeaderboardStore.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace server {

namespace {

std::string keyOf(const std::string& leaderboard) {
    return "quillory:board:" + leaderboard;
}

} // namespace

void RedisLeaderboards::submit(const std::string& leaderboard, const std::string& playerName, int64_t score) {
    LeaderboardStore::place(mLastTops[leaderboard], playerName, score);
    // GT: only a better score replaces the player's best.
    mRedis.command(
        {"ZADD", keyOf(leaderboard), "GT", std::to_string(score), playerName},
        [this, leaderboard, playerName, score](redisReply* reply) {
            if (reply == nullptr) {
                // An entry already kept is left in place by try_emplace, so with 500 kept and 300
                // failing now, the max leaves 500.
                int64_t& kept = mUnsent.try_emplace({leaderboard, playerName}, score).first->second;
                kept = std::max(kept, score);
            }
        });
}

void RedisLeaderboards::resend() {
    // The kept scores are taken out first, because a submit that fails again writes into mUnsent,
    // which must not change under the loop.
    auto unsent = std::move(mUnsent);
    mUnsent.clear();
    for (const auto& [key, score] : unsent) {
        submit(key.first, key.second, score);
    }
}

void RedisLeaderboards::top(const std::string& leaderboard, std::function<void(Top)> answer) {
    // ZREVRANGE ranks are inclusive, so a count of 10 asks for 0 to 9.
    const std::string last = std::to_string(protocol::LEADERBOARD_TOP_COUNT - 1);
    mRedis.command({"ZREVRANGE", keyOf(leaderboard), "0", last, "WITHSCORES"},
                   [this, leaderboard, answer = std::move(answer)](redisReply* reply) {
                       // A board not seen before gets an empty top here, which is then the answer
                       // if Redis gives none.
                       Top& known = mLastTops[leaderboard];
                       if (reply != nullptr && reply->type == REDIS_REPLY_ARRAY) {
                           Top top;
                           // WITHSCORES flattens the reply to name, score, name, score, hence the
                           // steps of two.
                           for (size_t i = 0; i + 1 < reply->elements; i += 2) {
                               const redisReply* name = reply->element[i];
                               const redisReply* score = reply->element[i + 1];
                               int64_t value = 0;
                               if (name->type == REDIS_REPLY_STRING && score->type == REDIS_REPLY_STRING) {
                                   std::from_chars(score->str, score->str + score->len, value);
                                   top.push_back({std::string(name->str, name->len), value});
                               }
                           }
                           known = top;
                       }
                       answer(known);
                   });
}

} // namespace server
