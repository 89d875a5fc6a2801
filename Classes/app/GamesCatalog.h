#pragma once

#include "GamesServiceCatalog.h"

#include <array>
#include <string>

// Every achievement and leaderboard the game reports to the games service, in one table: the
// identifiers the game sends and what the service shows for them. An Android build configures the
// same identifiers in its games-service console.
class GamesCatalog {
public:
    enum Achievement {
        FIVE_LETTER_WORD,
        SIX_LETTER_WORD,
        SEVEN_LETTER_WORD,
        BANK_CLEARED,
        SCORE_1000,
        SCORE_2000,
        SCORE_5000,
        SCORE_10000,
        SCORE_15000,
        SCORE_20000,
        SCORE_25000,
        LOOK_IT_UP,
        HINT_USED,
        TUTOR_USED,
        BELL_USED,
        SHUFFLE_USED,
        ERASER_USED,
        BUS_USED,
        HALL_PASS_USED,
        LOCKER_OPENED,
        LOCKER_PURCHASE,
        VERSUS_FINISHED,
        NUM_ACHIEVEMENTS
    };
    enum Leaderboard { TOTAL_SCORE, LEVEL_REACHED, NUM_LEADERBOARDS };

    struct AchievementInfo {
        Achievement key;
        const char* id;
        const char* title;
        const char* description;
        const char* picture;
        int points;
        int steps; // steps to unlock by increments; 1 for a plain achievement
    };
    struct LeaderboardInfo {
        Leaderboard key;
        const char* id;
        const char* title;
    };

    static const std::array<AchievementInfo, NUM_ACHIEVEMENTS> ACHIEVEMENTS;
    static const std::array<LeaderboardInfo, NUM_LEADERBOARDS> LEADERBOARDS;

    static const char* id(Achievement achievement) { return ACHIEVEMENTS[achievement].id; }
    static const char* id(Leaderboard leaderboard) { return LEADERBOARDS[leaderboard].id; }
    // nullptr for an identifier the game does not use.
    static const AchievementInfo* findAchievement(const std::string& id);
    static const LeaderboardInfo* findLeaderboard(const std::string& id);
    // The same table as the desktop games service takes it.
    static GamesServiceCatalog forGamesService();
};
