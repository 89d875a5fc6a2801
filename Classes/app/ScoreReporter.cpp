/*
 * Sends each pending finished game to two leaderboards, total score and level reached, through a
 * callback that GameHistory runs.
 */
#include "app/ScoreReporter.h"

#include "app/GamesCatalog.h"
#include "app/NativeUtils.h"

int ScoreReporter::submitFinishedGames() {
    DatabaseHelper db;
    // Without the database nothing is handed over, and the count is 0.
    if (db.openDB(DatabaseHelper::RESUME_DB) != 0) {
        return 0;
    }
    return submitFinishedGames(db);
}

int ScoreReporter::submitFinishedGames(DatabaseHelper& db) {
    return GameHistory::submitPending(db, [](const GameHistory::Game& game) {
        NativeUtils::submitScore(GamesCatalog::id(GamesCatalog::TOTAL_SCORE),
                                 static_cast<long>(game.totalScore));
        // Levels are stored from 0: a game that ended at level 4 is reported as 5.
        NativeUtils::submitScore(GamesCatalog::id(GamesCatalog::LEVEL_REACHED), game.level + 1);
    });
}
