#pragma once

#include "model/GameData.h"
#include "model/PowerUpEffects.h"
#include "store/DatabaseHelper.h"

#include <functional>
#include <string>
#include <vector>

// The saved game in the resume database: one row per mode family, the words found so far, the
// power-ups in effect and the grade point averages. Screens call these; the row logic works on the game
// record.
class ResumeStore {
public:
    static constexpr int MAX_USED_WORDS = 24;
    static const char* const EMPTY_SLOT; // "-1"

    static const char* resumeTable(GameData::GameMode mode);
    static const char* usedWordsTable(GameData::GameMode mode);
    static const char* powerUpsTable(GameData::GameMode mode);

    // First launch: drop, create and fill every table with its default row, all in one step.
    static bool createTables(DatabaseHelper& db);
    // A store that lacks a table or a row gets them (with default rows); the rest is left as it is.
    static bool repairTables(DatabaseHelper& db);
    static std::vector<std::string> tableNames();

    // Each save lands whole or not at all (false, logged, when it did not). A versus game is not
    // resumable: its saves write nothing, so the saved solo game is never touched by one.
    // The play screen's save: the whole row (with times used), the used words in order and the
    // power-ups in effect (an eraser on its way: its strike saved as gone).
    static bool persistGameData(DatabaseHelper& db, const GameData& record,
                                const std::vector<std::string>& usedWords,
                                const PowerUpEffects& effects = PowerUpEffects{});
    // The level-cleared screen's save: the row without times used, all used-word slots emptied,
    // no power-up in effect.
    static bool persistLevelCleared(DatabaseHelper& db, const GameData& record);
    // The play screen's save of a level just won, before the results show: the game as the results
    // screen stores it (next level, no bank, no words), so a stop in between resumes on the next
    // level, never on the solved bank, and the level is counted once.
    static bool persistLevelWon(DatabaseHelper& db, const GameData& record);
    // A confirmed word's save, one step: the row and its words and, when the word won the level, the
    // level's save as won. payApples (the word's apples; when the level is won it must also make
    // them durable, as a won level can no longer settle them) runs after the statements and before
    // the commit, so the saved game never moves on before the apples are paid. It runs even when
    // the save fails. Nests in a caller's transaction. False (logged) when the save did not land.
    static bool persistConfirmedWord(DatabaseHelper& db, const GameData& record,
                                     const std::vector<std::string>& usedWords, bool levelWon,
                                     const std::function<void()>& payApples,
                                     const PowerUpEffects& effects = PowerUpEffects{});
    // The third strike's save: the game saved as over and recorded as finished (with its scores, to
    // be submitted) in one step, so a stop before the report neither resumes the lost game nor
    // loses its score. A game already saved as over is saved again but counted once. now: seconds
    // since the epoch.
    static bool persistGameOver(DatabaseHelper& db, const GameData& record,
                                const std::vector<std::string>& usedWords, int64_t now);
    // Sets the record's last level to level - 1, then stores the level.
    static void persistLevel(DatabaseHelper& db, GameData& record);
    static void persistGPA(DatabaseHelper& db, int gradeLevel, float gpa);

    // Statements the play screen's readers run (always the Free tables).
    static const char* const sqlSelectResume;    // "Select * from ResumeFree"
    static const char* const sqlSelectUsedWords; // "Select * from UsedWordsFree"
    static const char* const sqlSelectPowerUps;  // "Select * from PowerUpsFree"

    // Row logic of the readers. timeLimitText replaces a saved timer of 0 or less.
    static void applyResumeRow(GameData& record, int columns, char** values, char** names,
                               const std::string& timeLimitText);
    // The saved words of a used-words row, in column order, empty slots left out.
    static std::vector<std::string> usedWordsFromRow(int columns, char** values, char** names);

    // Both reads at once, for callers that do not need the callbacks. False (logged) when no row
    // could be read: a missing or corrupted store counts as no saved game.
    static bool readGame(DatabaseHelper& db, GameData& record, const std::string& timeLimitText);
    static bool readUsedWords(DatabaseHelper& db, std::vector<std::string>& words);
    // The power-ups in effect in the saved level; false (logged, effects untouched) when the row
    // cannot be read.
    static bool readPowerUps(DatabaseHelper& db, PowerUpEffects& effects);
};
