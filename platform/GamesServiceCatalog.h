#pragma once

#include <string>
#include <vector>

// The achievements and leaderboards the desktop games service keeps, as the game reports them:
// the identifiers it sends and what the lists show. The game hands it over at start-up; its texts
// are the game's own, kept for the program's life.
struct GamesServiceCatalog {
    struct Achievement {
        const char* id;
        const char* title;
        const char* description;
        const char* picture;
        int points;
        int steps; // steps to unlock by increments; 1 for a plain achievement
    };
    struct Leaderboard {
        const char* id;
        const char* title;
    };

    std::vector<Achievement> achievements;
    std::vector<Leaderboard> leaderboards;

    // nullptr for an identifier it does not hold.
    const Achievement* findAchievement(const std::string& id) const;
    const Leaderboard* findLeaderboard(const std::string& id) const;
};
