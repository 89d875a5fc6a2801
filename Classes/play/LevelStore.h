#pragma once

#include "model/GameData.h"
#include "model/PowerUpEffects.h"
#include "store/DatabaseHelper.h"
#include "store/LevelApples.h"
#include "store/WordDatabase.h"

#include <functional>
#include <string>
#include <vector>

// The play screen's way to its two databases: the level's bank from the word database, the saved
// game in the resume store (read on entry, written as the level goes) and the apples its words
// paid. Every save of a level goes through here.
class LevelStore {
public:
    // A row of a bank query: started is true on the row that began the bank (its letters are
    // then known).
    using BankRow = std::function<void(const WordDatabase::BankRows& rows, bool started)>;

    void open();
    void close();
    DatabaseHelper& db() { return mDb; }

    // The saved game into record; false (logged) when there is none.
    bool readSavedGame(GameData& record, const std::string& timeLimitText);
    bool readUsedWords(std::vector<std::string>& words);
    bool readPowerUps(PowerUpEffects& effects);
    // The bank at offset (-1: a random one) or with these letters. The query runs synchronously,
    // so the bank is there when it returns or waiting will not bring it: tried twice, before each
    // try restart runs. False when no bank with words came.
    bool loadBank(int offset, const std::string& letters, const BankRow& onRow,
                  const std::function<void()>& restart);
    // The loaded bank's required word, or its first word when no row marked one.
    std::string requiredOrFirst() const { return mRows.requiredOrFirst(); }
    void forgetBank() { mRows.reset(); }
    void readTimesUsed(const std::string& letters, GameData& record);

    // The level in play, unless the saved game has already moved on to the next level.
    void persist(GameData& record, int timeRemaining, const std::vector<std::string>& usedWords,
                 const PowerUpEffects& effects);
    // The third strike's save: the game saved as over with its finished game (its scores to be
    // submitted), in one step.
    void saveGameOver(GameData& record, int timeRemaining, const std::vector<std::string>& usedWords);
    // Saved as the results screen will save it, before the banner's wait: a stop in between
    // resumes on the next level, never on the solved bank.
    void saveLevelWon(const GameData& record);
    // A confirmed word: its save (with the level's save as won when the word won it) and its
    // apples (payApples) land in one step.
    void saveConfirmedWord(GameData& record, int timeRemaining, const std::vector<std::string>& usedWords,
                           bool levelWon, const std::function<void()>& payApples,
                           const PowerUpEffects& effects);
    bool isLevelWonSaved() const { return mLevelWonSaved; }
    LevelApples& levelApples() { return mLevelApples; }

private:
    DatabaseHelper mDb;
    WordDatabase::BankRows mRows;
    LevelApples mLevelApples;
    bool mLevelWonSaved = false; // the saved game already moved on to the next level
};
