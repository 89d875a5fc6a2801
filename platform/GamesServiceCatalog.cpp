/*
 * Finds catalog entries by identifier in a linear scan; the returned pointer leads into the
 * catalog's own vector and is good only while that vector is unchanged.
 */
#include "GamesServiceCatalog.h"

const GamesServiceCatalog::Achievement* GamesServiceCatalog::findAchievement(const std::string& id) const {
    for (const Achievement& achievement : achievements) {
        if (id == achievement.id)
            return &achievement;
    }
    return nullptr;
}

const GamesServiceCatalog::Leaderboard* GamesServiceCatalog::findLeaderboard(const std::string& id) const {
    for (const Leaderboard& leaderboard : leaderboards) {
        if (id == leaderboard.id)
            return &leaderboard;
    }
    return nullptr;
}
