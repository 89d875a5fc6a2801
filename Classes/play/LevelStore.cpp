/*
 * Carries a level's data between the play screen and the two databases, which open() must have
 * opened first. Loading gathers the bank row by row in mRows, while the saves pass the record on
 * to ResumeStore. The saves share mLevelWonSaved: once the won level is stored, later saves of
 * that level are skipped so that they cannot overwrite it.
 */
#include "play/LevelStore.h"

#include "model/DifficultyCurve.h"
#include "store/ResumeStore.h"

#include "engine/Log.h"

#include <ctime>

void LevelStore::open() {
    mDb.openDB(DatabaseHelper::RESUME_DB);
    mDb.openDB(DatabaseHelper::WORD_DB);
}

void LevelStore::close() {
    mDb.closeDB(DatabaseHelper::WORD_DB);
    mDb.closeDB(DatabaseHelper::RESUME_DB);
}

bool LevelStore::readSavedGame(GameData& record, const std::string& timeLimitText) {
    return ResumeStore::readGame(mDb, record, timeLimitText);
}

bool LevelStore::readUsedWords(std::vector<std::string>& words) {
    return ResumeStore::readUsedWords(mDb, words);
}

bool LevelStore::readPowerUps(PowerUpEffects& effects) {
    return ResumeStore::readPowerUps(mDb, effects);
}

bool LevelStore::loadBank(int offset, const std::string& letters, const BankRow& onRow,
                          const std::function<void()>& restart) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            engine::log("No letter bank loaded; running the query once more");
        // Rows and caller state are both cleared before each try, so a half-read first try leaves
        // nothing behind in the second.
        mRows.reset();
        if (restart)
            restart();
        bool started = false;
        auto row = [&](int columns, char** values, char** names) {
            if (mRows.complete)
                return 0;
            const bool first = mRows.acceptRow(columns, values, names);
            // first is true only for a row that begins a bank, while started stays true for the
            // rest of the try.
            started = started || first;
            if (onRow)
                onRow(mRows, first);
            return 0;
        };
        // Given letters take precedence, and offset is then ignored.
        if (!letters.empty())
            WordDatabase::selectBankByLetters(mDb, letters, row);
        else
            WordDatabase::selectLetterBank(mDb, offset, row, DifficultyCurve::wantedFor(mSharedGameData));
        // A bank that began but brought no words counts as a failed try.
        if (started && !mRows.words.empty())
            return true;
    }
    engine::log("Aborting");
    return false;
}

void LevelStore::readTimesUsed(const std::string& letters, GameData& record) {
    // The local starts from the record's own count, so a read that leaves it untouched changes
    // nothing.
    int timesUsed = record.getTimesUsed();
    WordDatabase::readTimesUsed(mDb, letters, timesUsed);
    record.setTimesUsed(timesUsed);
}

void LevelStore::persist(GameData& record, int timeRemaining, const std::vector<std::string>& usedWords,
                         const PowerUpEffects& effects) {
    if (mLevelWonSaved)
        return;
    record.setTimeRemaining(timeRemaining);
    ResumeStore::persistGameData(mDb, record, usedWords, effects);
}

void LevelStore::saveGameOver(GameData& record, int timeRemaining,
                              const std::vector<std::string>& usedWords) {
    if (mLevelWonSaved)
        return;
    record.setTimeRemaining(timeRemaining);
    ResumeStore::persistGameOver(mDb, record, usedWords, static_cast<int64_t>(std::time(nullptr)));
}

void LevelStore::saveLevelWon(const GameData& record) {
    // A save that fails leaves the flag false, so persist() goes on writing the current level.
    mLevelWonSaved = ResumeStore::persistLevelWon(mDb, record);
}

void LevelStore::saveConfirmedWord(GameData& record, int timeRemaining,
                                   const std::vector<std::string>& usedWords, bool levelWon,
                                   const std::function<void()>& payApples, const PowerUpEffects& effects) {
    if (mLevelWonSaved) {
        // The save is skipped here but the word's apples are still paid.
        if (payApples)
            payApples();
        return;
    }
    record.setTimeRemaining(timeRemaining);
    const bool saved =
        ResumeStore::persistConfirmedWord(mDb, record, usedWords, levelWon, payApples, effects);
    // Only a winning word may set the flag; an ordinary word's successful save must not block the
    // saves that follow.
    if (levelWon)
        mLevelWonSaved = saved;
}
