#pragma once

#include "store/GameHistory.h"

// Hands the scores of finished games to the games service (the leaderboards of total score and
// level reached), signed in or not: the service keeps them locally and adds the player's name and
// the server board when signed in. Called at game over and at launch, where it hands over what a
// stop between the game over's save and its report kept back.
class ScoreReporter {
public:
    // Every finished game not yet handed over; returns how many were.
    static int submitFinishedGames();
    static int submitFinishedGames(DatabaseHelper& db);
};
