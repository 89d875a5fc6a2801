#pragma once

#include "model/GameData.h"

#include <cstddef>
#include <string>
#include <vector>

// The rules of the level's report, apart from the screen that shows it: how the level ended, what
// the game record and the counters become, the banner's text and the versus tally.
class LevelReport {
public:
    enum class Outcome { LEVEL_CLEARED, GAME_OVER, VERSUS_OVER };
    enum class Tally { WIN, LOSS, TIE };
    static constexpr int MAX_STRIKES = 3;
    static constexpr int LAST_GRADE_LEVEL = 13;
    // Every sixth results screen shows the interstitial advert.
    static constexpr int INTERSTITIAL_EVERY = 6;
    static constexpr size_t ALWAYS_MOVING_LETTERS = 17;
    static constexpr size_t MAX_MOVING_LETTERS = 19;

    static Outcome outcomeFor(const GameData& record);
    static bool isGameOver(Outcome outcome) { return outcome != Outcome::LEVEL_CLEARED; }

    // The games-played count after this screen: 0 on every sixth, which shows the advert.
    struct GamesPlayed {
        int stored = 0;
        bool showInterstitial = false;
    };
    static GamesPlayed countGamesPlayed(int before);
    // "gradeLevel": back to 0 at game over, one up per cleared level while graduation counts.
    static int nextGradeLevel(int gradeLevel, bool gameOver, bool graduation);
    // A graduation game stops offering "redo" after three strikes or its last grade.
    static bool isGraduationFinished(const GameData& record);

    // The bank's words the level did not find, in the bank's order.
    static std::vector<std::string> missedWords(const GameData& record);
    static std::string bannerText(GameData::GameMode mode, int level, bool gameOver);
    // How many of the banner's letters rise (the rest stay): 17, or all of an 18- or 19-letter one.
    static size_t movingLetterCount(size_t bannerLength);

    static Tally tally(int mine, int theirs);
    // The settings key the tally counts in.
    static const char* tallyKey(Tally tally);
};
