#pragma once

#include "model/GameData.h"
#include "store/DatabaseHelper.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The games finished on this device, kept in the resume store whether the player is signed in or
// not: the local best scores and the history. A finished game is recorded in the same save as the
// game over and marked submitted once its scores were handed to the games service, so a game whose
// scores never left (a stop before the report, a service not there) is submitted at the next
// chance.
class GameHistory {
public:
    static constexpr const char* TABLE = "GameHistory";

    struct Game {
        int64_t id = 0;
        GameData::GameMode mode = GameData::FREE_PLAY_MODE;
        int64_t totalScore = 0;
        int level = 0;
        int64_t finishedAt = 0; // seconds since the epoch
        bool submitted = false;
    };
    // Hands one game's scores to the games service.
    using Submit = std::function<void(const Game& game)>;

    // The table is made when missing: stores made by earlier builds gain it, nothing else changes.
    static bool ensureTable(DatabaseHelper& db);
    // Records a finished solo game, not yet submitted (nests in the caller's transaction).
    static bool record(DatabaseHelper& db, const GameData& game, int64_t now);
    // The best total score of the mode's finished games; none before the first.
    static std::optional<int64_t> personalBest(DatabaseHelper& db, GameData::GameMode mode);
    // Latest first.
    static std::vector<Game> recent(DatabaseHelper& db, int count);
    // Submits every game not yet submitted, oldest first, marking each once handed over. Returns
    // how many were handed over.
    static int submitPending(DatabaseHelper& db, const Submit& submit);
};
