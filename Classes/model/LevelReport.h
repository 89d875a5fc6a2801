#pragma once

#include "model/GameData.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The rules of the level's report, apart from the screen that shows it: how the level ended, what
// the game record and the counters become, the banner's text and the versus tally.
class LevelReport {
public:
    // Rows of each word column on the report.
    static constexpr int SHOWN_WORDS = 18;
    enum class Outcome { LEVEL_CLEARED, GAME_OVER, VERSUS_OVER };
    enum class Tally { WIN, LOSS, TIE };
    static constexpr int MAX_STRIKES = 3;
    static constexpr int LAST_GRADE_LEVEL = 13;
    // Every sixth results screen shows the interstitial advert.
    static constexpr int INTERSTITIAL_EVERY = 6;
    static constexpr size_t ALWAYS_MOVING_LETTERS = 17;
    static constexpr size_t MAX_MOVING_LETTERS = 19;

    // The report's headline, captions and scores, before the level's end settles the record. An
    // empty message or caption leaves the layout's own text.
    struct Scores {
        std::string message;
        std::string roundCaption;
        std::string totalCaption;
        std::string roundScore;
        std::string totalScore; // the opponent's in a versus game
        int levelShown = 0;     // the level the record moves to (solo only)
        bool connectionLost = false;
        bool tallyNow = false; // a versus game whose tournament already ended
    };
    static Scores scoresFor(const GameData& record, const GameData::GameResults& results);
    static constexpr const char* GAME_OVER_MESSAGE = "YOU'RE QUILLORY!";
    static constexpr const char* NO_SCORE = "-";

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

    // The words found, in the order found, as many as the column shows.
    static std::vector<std::string> foundWords(const GameData& record);
    // The bank's words the level did not find, in the bank's order, as many as the column shows.
    static std::vector<std::string> missedWords(const GameData& record);
    // Only a free-play game over shows the device's best total.
    static bool showsPersonalBest(const GameData& record, bool gameOver);
    static std::string bannerText(GameData::GameMode mode, int level, bool gameOver);
    // How many of the banner's letters rise (the rest stay): 17, or all of an 18- or 19-letter one.
    static size_t movingLetterCount(size_t bannerLength);

    static Tally tally(int mine, int theirs);
    // The settings key the tally counts in.
    static const char* tallyKey(Tally tally);

    // The versus game's outcome to count: once per report, and never once the connection was
    // lost (nobody knows who won).
    std::optional<Tally> countTally(int mine, int theirs);
    void loseConnection() { mConnectionLost = true; }
    bool isTallied() const { return mTallied; }
    // A new report: nothing counted yet.
    void reset() { mTallied = mConnectionLost = false; }

private:
    bool mTallied = false;
    bool mConnectionLost = false;
};
