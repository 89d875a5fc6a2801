/*
 * Holds the tables of achievements and leaderboards, finds rows by identifier and converts both
 * tables for the desktop games service. The enum values index the tables directly, so the rows and
 * the enums must change together.
 */
#include "app/GamesCatalog.h"

// Rows must stand in enum order, because id() uses the enum value as an index: BANK_CLEARED is 3
// and so has to be the fourth row. The compiler rejects surplus rows but not missing ones; a
// missing row would leave a null id at the end, which findAchievement() must not compare. The last
// number of each row is steps, 1 throughout.
const std::array<GamesCatalog::AchievementInfo, GamesCatalog::NUM_ACHIEVEMENTS> GamesCatalog::ACHIEVEMENTS = {
    {
        {FIVE_LETTER_WORD, "achievement_five_letter_word", "High Five", "Spell a five-letter word.",
         "star.png", 10, 1},
        {SIX_LETTER_WORD, "achievement_six_letter_word", "Six Pack", "Spell a six-letter word.", "star.png",
         15, 1},
        {SEVEN_LETTER_WORD, "achievement_seven_letter_word", "Lucky Seven",
         "Use all seven letters in one word.", "star.png", 25, 1},
        {BANK_CLEARED, "achievement_bank_cleared", "Clean Sweep", "Find every word of a letter bank.",
         "trophy.png", 50, 1},
        {SCORE_1000, "achievement_score_1000", "Good Start", "Reach a total of 1,000 points.", "apple.png", 5,
         1},
        {SCORE_2000, "achievement_score_2000", "Honour Roll", "Reach a total of 2,000 points.", "apple.png",
         10, 1},
        {SCORE_5000, "achievement_score_5000", "Top of the Class", "Reach a total of 5,000 points.",
         "apple.png", 15, 1},
        {SCORE_10000, "achievement_score_10000", "Valedictorian", "Reach a total of 10,000 points.",
         "apple.png", 20, 1},
        {SCORE_15000, "achievement_score_15000", "Scholar", "Reach a total of 15,000 points.", "apple.png",
         25, 1},
        {SCORE_20000, "achievement_score_20000", "Professor", "Reach a total of 20,000 points.", "apple.png",
         30, 1},
        {SCORE_25000, "achievement_score_25000", "Dean's List", "Reach a total of 25,000 points.",
         "trophy.png", 50, 1},
        {LOOK_IT_UP, "achievement_look_it_up", "Look It Up", "Look up a word on the report card.", "book.png",
         5, 1},
        {HINT_USED, "achievement_hint", "Raise Your Hand", "Use a hint.", "hint.png", 5, 1},
        {TUTOR_USED, "achievement_tutor", "After School", "Call the tutor.", "tutor.png", 5, 1},
        {BELL_USED, "achievement_bell", "Saved by the Bell", "Ring the bell to stop the clock.", "bell.png",
         5, 1},
        {SHUFFLE_USED, "achievement_shuffle", "Shuffle Up", "Shuffle the letters.", "shuffle.png", 5, 1},
        {ERASER_USED, "achievement_eraser", "Clean Slate", "Erase a strike.", "eraser.png", 5, 1},
        {BUS_USED, "achievement_bus", "All Aboard", "Put a school bus on a letter.", "bus.png", 5, 1},
        {HALL_PASS_USED, "achievement_hall_pass", "Hall Pass", "Skip a level with a hall pass.", "tag.png", 5,
         1},
        {LOCKER_OPENED, "achievement_locker_opened", "Combination", "Open the locker.", "locker_small.png", 5,
         1},
        {LOCKER_PURCHASE, "achievement_locker_purchase", "School Supplies", "Buy a power-up in the locker.",
         "shopping.png", 10, 1},
        {VERSUS_FINISHED, "achievement_versus_finished", "Spelling Bee", "Finish a versus game.",
         "trophy.png", 10, 1},
    }};

// The same order rule applies: TOTAL_SCORE is index 0 and LEVEL_REACHED is index 1.
const std::array<GamesCatalog::LeaderboardInfo, GamesCatalog::NUM_LEADERBOARDS> GamesCatalog::LEADERBOARDS = {
    {
        {TOTAL_SCORE, "leaderboard_total_score", "Total Score"},
        {LEVEL_REACHED, "leaderboard_level", "Level Reached"},
    }};

const GamesCatalog::AchievementInfo* GamesCatalog::findAchievement(const std::string& id) {
    for (const AchievementInfo& info : ACHIEVEMENTS) {
        // Compares the text of the identifiers, case-sensitively, not the pointers. The result
        // points into the static table, so it stays valid for the whole run and must not be
        // deleted.
        if (id == info.id)
            return &info;
    }
    return nullptr;
}

const GamesCatalog::LeaderboardInfo* GamesCatalog::findLeaderboard(const std::string& id) {
    for (const LeaderboardInfo& info : LEADERBOARDS) {
        if (id == info.id)
            return &info;
    }
    return nullptr;
}

// Copies both tables in row order and leaves out the enum keys, so the service knows entries by
// their identifiers alone.
GamesServiceCatalog GamesCatalog::forGamesService() {
    GamesServiceCatalog catalog;
    // The braces fill the service's fields by position. Id, title, description and picture are all
    // strings, so swapping two of them would still compile and show the wrong text.
    for (const AchievementInfo& info : ACHIEVEMENTS)
        catalog.achievements.push_back(
            {info.id, info.title, info.description, info.picture, info.points, info.steps});
    for (const LeaderboardInfo& info : LEADERBOARDS)
        catalog.leaderboards.push_back({info.id, info.title});
    return catalog;
}
