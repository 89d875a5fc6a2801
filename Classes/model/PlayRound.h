#pragma once

#include "app/GamesCatalog.h"
#include "model/GameData.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

// The rules of one level, apart from the screen that shows it: which words the bank holds and
// which have been found, how a confirmed word is judged and scored, the apples it pays, the
// strikes, the level clock's count and the opponent's score in versus play. The scores and the
// strikes live in the game record (they are saved with it); everything else lives here. The play
// screen asks this class, then shows and animates what it decided.
class PlayRound {
public:
    static constexpr int MAX_STRIKES = 3;
    static constexpr int LEVEL_CLEARED_BONUS = 5000;
    static constexpr int SOLO_TIME_LIMIT = 61;
    static constexpr int VERSUS_TIME_LIMIT = 121;
    // A word needs three letters; a shorter one gets a strike with its own caption.
    static constexpr int SHORTEST_WORD = 3;
    static constexpr int REQUIRED_WORD_APPLES = 2;

    // The line under the board.
    enum InfoMessage {
        INVALID_WORD = 0,
        ALREADY_USED = 1,
        DONT_SWEAR = 2,
        GAME_OVER = 3,
        WORDS_TO_GO = 4,
        REQUIRED_WORD = 5,
        YOU_MISSED = 6,
        YOUR_LOCKER = 7,
        NO_MESSAGE = 8,
        NUM_INFO_MESSAGES = 9
    };
    static const std::array<const char*, NUM_INFO_MESSAGES> INFO_MESSAGE_TEXTS;

    // What the letters being spelled are, judged as each tile comes or goes.
    struct Flags {
        bool valid = false;    // a word the level accepts: one of the bank's or a bonus word
        bool used = false;     // already found in this level
        bool required = false; // the level's required word
        bool bonus = false;    // a bonus word: scored, never required nor missed
    };
    enum class Verdict { ACCEPTED, ALREADY_USED, INVALID, TOO_SHORT };
    // What accepting a word decided.
    struct Accepted {
        size_t count = 0;      // words found, this one included (its slot on the board is count)
        bool required = false; // it is the required word
        int basePoints = 0;    // by length, before the multipliers
        int points = 0;
        int apples = 0; // what the word pays into the inventory
        bool bankCleared = false;
        bool bonus = false; // a bonus word (no apples; not counted among the bank's words)
    };

    explicit PlayRound(GameData& record) : mRecord(record) {}

    // --- the level's bank
    // The bank's words, in the database's order.
    void setBankWords(std::vector<std::string> words) { mBankWords = std::move(words); }
    // The level's required word, also in the game record.
    void setRequiredWord(const std::string& word, bool found = false);
    // No required word known yet (a screen entered before its bank is read).
    void forgetRequiredWord();
    // The bank's bonus words: every other dictionary word its letters spell.
    void setBonusWords(std::vector<std::string> words) { mBonusWords = std::move(words); }
    void clearFoundWords();
    const std::vector<std::string>& bankWords() const { return mBankWords; }
    const std::vector<std::string>& bonusWords() const { return mBonusWords; }
    // The bank's words found, in the order found.
    const std::vector<std::string>& usedWords() const { return mUsedWords; }
    // The bonus words found, in the order found.
    const std::vector<std::string>& foundBonusWords() const { return mFoundBonusWords; }
    // Every word found, bank and bonus words, in the order found: the used-words board.
    const std::vector<std::string>& foundWords() const { return mFoundWords; }
    // What a saved level keeps: the bank's words found, then the bonus words found.
    std::vector<std::string> wordsToSave() const;
    const std::string& requiredWord() const { return mRequiredWord; }
    bool isRequiredWordFound() const { return mRequiredWordFound; }
    int wordsLeft() const;
    bool isBankCleared() const;

    // --- judging
    bool isBankWord(const std::string& word) const;
    bool isBonusWord(const std::string& word) const;
    // One of the bank's words or a bonus word.
    bool isAcceptedWord(const std::string& word) const;
    // Found in this level, a bank or a bonus word.
    bool isUsedWord(const std::string& word) const;
    bool isRequiredWord(const std::string& word) const;
    // The required word is among the words found (asked when the time runs out).
    bool wasRequiredWordFound() const;
    Flags judge(const std::string& word) const;
    // The verdict on confirming letters judged with flags.
    static Verdict verdictFor(const Flags& flags, int letters);

    // --- scoring
    static int basePointsFor(int letters);
    // Apples a word of that many letters pays, or -1 for none.
    static int applesForLength(int letters);
    // What one accepted word pays in the mode: versus play pays none; the required word pays two
    // more in solo free play.
    static int applesFor(const std::string& word, bool required, GameData::GameMode mode);
    // Adds a found word (also on resuming a saved level), among the bonus words found when it is
    // one: true when it is the required word.
    bool storeUsedWord(const std::string& word);
    // Accepts a valid new word of letters tiles whose multipliers sum to multiplier: stores it,
    // scores it and says what it pays. The game record's achievements of the word are added. A
    // bonus word scores by its length as any word does but pays no apples.
    Accepted acceptWord(const std::string& word, int multiplier, bool soloFreePlay, bool versus);
    // Adds the points of a word of letters tiles (no letters: the level-cleared bonus) to the
    // round and total scores, with the record's achievements of its length; returns the points.
    int scoreWord(int letters, int multiplier);
    // Games-service achievements a word of basePoints earns with the total score now reached.
    static std::vector<GamesCatalog::Achievement> scoreAchievements(int basePoints, int totalScore);

    // --- strikes
    // A strike; a hall pass in force forgives it (the count stays). The third strike ends a solo
    // game at once in the record (not in progress), so a stop under its X never resumes it.
    void addStrike(bool forgiven, bool versus);
    void removeStrike();
    int strikes() const { return mRecord.getNumStrikes(); }
    bool isThirdStrike() const { return strikes() >= MAX_STRIKES; }

    // --- the clock
    void setTimeLimit(int seconds) { mTimeLimit = seconds; }
    int timeLimit() const { return mTimeLimit; }
    void restartClock() { mTimeRemaining = mTimeLimit; }
    void setTimeRemaining(int seconds) { mTimeRemaining = seconds; }
    int timeRemaining() const { return mTimeRemaining; }
    // One second off; true when the time has just run out.
    bool tick();
    bool isTimeUp() const { return mTimeRemaining <= 0; }

    // --- messages
    // The table's text of message, "" for none.
    static const char* infoText(InfoMessage message);
    // The line as shown: the words left before WORDS_TO_GO (one word in the singular), the
    // required word after YOU_MISSED.
    std::string messageText(InfoMessage message) const;

    // --- versus
    void setOpponentScore(int score) { mOpponentScore = score; }
    int opponentScore() const { return mOpponentScore; }

private:
    static bool contains(const std::vector<std::string>& words, const std::string& word);

    GameData& mRecord;
    std::vector<std::string> mBankWords;
    std::vector<std::string> mBonusWords;
    std::vector<std::string> mUsedWords;
    std::vector<std::string> mFoundBonusWords;
    std::vector<std::string> mFoundWords;
    std::string mRequiredWord;
    bool mRequiredWordFound = false;
    int mTimeLimit = SOLO_TIME_LIMIT;
    int mTimeRemaining = 0;
    int mOpponentScore = 0;
};
