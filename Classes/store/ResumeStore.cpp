/*
 * Saves the solo game through DatabaseHelper and reads it back: the game row, the used words and
 * the power-ups each have a one-row table, with one set for graduation and one for free play.
 * tableLayouts() describes the tables for creating them, repairing them and putting default rows
 * back. The persist functions turn a GameData into bound values and send their updates through
 * updateTheRow, grouped by inSavepoint where several tables must change together. The read
 * functions fill the caller's objects from the free play tables. A versus record is turned away by
 * isSaved before anything is written.
 */
#include "store/ResumeStore.h"

#include "model/GradeCalculator.h"
#include "store/GameHistory.h"
#include "store/SaveWatch.h"

#include "engine/Log.h"
#include "sql/Savepoint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const ResumeStore::EMPTY_SLOT = "-1";
// Select * hands over the columns in table order. The readers of the game row and of the power-ups
// go by column name, while the reader of the used words takes every column as a slot.
const char* const ResumeStore::sqlSelectResume = "Select * from ResumeFree";
const char* const ResumeStore::sqlSelectUsedWords = "Select * from UsedWordsFree";
const char* const ResumeStore::sqlSelectPowerUps = "Select * from PowerUpsFree";

namespace {

// Names without types, used both in CREATE TABLE and in INSERT. A column without a type converts
// nothing, so SQLite keeps a value as the number or the text it was bound as.
constexpr const char* RESUME_COLUMNS = "(level_score,total_score,timer,hints,hints_used,level,strikes,letter_"
                                       "bank,shuffled_letter_bank,in_progress,"
                                       "times_used)";
// The power-ups in effect in the saved level (PowerUpEffects); added after the first stores, so an
// older file gains the table with its default row (nothing in effect) when it is repaired.
constexpr const char* POWER_UP_COLUMNS = "(tile_letters,multipliers,hall_pass,bell_ticks)";
constexpr const char* NO_POWER_UPS = "('','1111111',0,0)";
constexpr const char* GPA_COLUMNS =
    "(GPA_K,GPA_1,GPA_2,GPA_3,GPA_4,GPA_5,GPA_6,GPA_7,GPA_8,GPA_9,GPA_10,GPA_11,GPA_12)";

std::string usedWordColumns() {
    std::string columns = "(";
    for (int i = 1; i <= ResumeStore::MAX_USED_WORDS; ++i) {
        columns += "word" + std::to_string(i) + (i < ResumeStore::MAX_USED_WORDS ? "," : ")");
    }
    return columns;
}

std::string emptyUsedWordValues() {
    std::string values = "(";
    for (int i = 1; i <= ResumeStore::MAX_USED_WORDS; ++i) {
        values +=
            std::string("'") + ResumeStore::EMPTY_SLOT + (i < ResumeStore::MAX_USED_WORDS ? "'," : "')");
    }
    return values;
}

// Scores are stored as the numbers their text spells, as an unquoted literal would store them.
DatabaseHelper::SqlValue scoreValue(const std::string& text) {
    // At most 18 characters, since any 18-digit number fits int64_t while one of 19 digits may
    // not. An empty or longer text is stored as text.
    if (text.empty() || text.size() > 18) {
        return text;
    }
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) {
        return text;
    }
    // "1250" passes and becomes the number 1250; "12a" and "+5" stay text, as a lone minus does
    // above.
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return text;
        }
    }
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

// The order is that of the placeholders in rowUpdate, not of RESUME_COLUMNS: hints_used comes
// ninth here and fifth there. strikes is a parameter because persistGameData stores the count that
// PowerUpEffects::savedStrikes returns instead of the record's own.
std::vector<DatabaseHelper::SqlValue> rowValues(const GameData& record, int strikes) {
    return {scoreValue(record.getRoundScore()),
            scoreValue(record.getTotalScore()),
            int64_t{record.getTimeRemainingInt()},
            int64_t{record.getHints()},
            int64_t{record.getLevel()},
            int64_t{strikes},
            record.getLetterBank(),
            record.getShuffledLetterBank(),
            int64_t{record.getHintsUsed()},
            int64_t{record.isInProgress()}};
}

// Without times_used the column keeps its stored value; with it the caller must append an eleventh
// value after those of rowValues. There is no WHERE, as the table holds a single row.
std::string rowUpdate(const char* table, bool withTimesUsed) {
    std::string sql = std::string("UPDATE ") + table +
                      " SET level_score=?,total_score=?,timer=?,hints=?,level=?,strikes=?,letter_bank=?,"
                      "shuffled_letter_bank=?,hints_used=?,in_progress=?";
    return withTimesUsed ? sql + ",times_used=?" : sql;
}

// SQLite passes a null pointer for a NULL column, and a std::string must not be built from one.
const char* valueOrEmpty(char* value) {
    return value != nullptr ? value : "";
}

// One table of the store, its columns and the default row it must hold.
struct TableLayout {
    const char* name;
    // Goes unchanged into both the CREATE TABLE and the INSERT, so it has to be a parenthesised
    // list of bare names, with the defaults in the same order.
    std::string columns;
    std::string defaults;
};

// Single source for createTables, repairTables, tableNames and layoutOf: a table added here is
// made in new stores and gained by older ones on repair. A column added to a table that a store
// already has is not gained, since the repair looks at tables and rows only. The list is built on
// the first call and kept for the run, so pointers from layoutOf stay valid.
const std::vector<TableLayout>& tableLayouts() {
    static const std::vector<TableLayout> layouts = {
        {"ResumeFree", RESUME_COLUMNS, "('0','0',120,3,0,1,0,'BLANK','BLANK',0,0)"},
        {"ResumeGrad", RESUME_COLUMNS, "('0','0',120,3,0,0,0,'BLANK','BLANK',0,0)"},
        {"GradAchievements", GPA_COLUMNS, "(0,0,0,0,0,0,0,0,0,0,0,0,0)"},
        {"UsedWordsFree", usedWordColumns(), emptyUsedWordValues()},
        {"UsedWordsGrad", usedWordColumns(), emptyUsedWordValues()},
        {"PowerUpsFree", POWER_UP_COLUMNS, NO_POWER_UPS},
        {"PowerUpsGrad", POWER_UP_COLUMNS, NO_POWER_UPS},
    };
    return layouts;
}

const TableLayout* layoutOf(const std::string& table) {
    for (const TableLayout& layout : tableLayouts()) {
        if (table == layout.name) {
            return &layout;
        }
    }
    return nullptr;
}

int insertDefaultRow(DatabaseHelper& db, const TableLayout& layout) {
    return db.executeDBCommand(DatabaseHelper::RESUME_DB,
                               std::string("INSERT INTO ") + layout.name + " " + layout.columns + " VALUES " +
                                   layout.defaults + "; ",
                               nullptr);
}

// Returns the statement's result; the number goes to count, which is untouched when no row
// arrives, so callers start it at 0.
int countRows(DatabaseHelper& db, const std::string& sql, const std::vector<DatabaseHelper::SqlValue>& params,
              int& count) {
    return db.executeDBStatement(DatabaseHelper::RESUME_DB, sql, params,
                                 [&](int columns, char** values, char**) {
                                     count = columns > 0 && values[0] != nullptr ? std::atoi(values[0]) : 0;
                                     return 0;
                                 });
}

// Every table holds exactly one row, so an update that changes none means the row is gone: that
// is logged, the default row is put back and the update runs again, so the save is not lost.
int updateTheRow(DatabaseHelper& db, const std::string& table, const std::string& sql,
                 const std::vector<DatabaseHelper::SqlValue>& values) {
    int result = db.executeDBStatement(DatabaseHelper::RESUME_DB, sql, values);
    // SQLite counts a row as changed even when it gets the values it already had, so 0 here does
    // mean that there was no row to update.
    if (result != 0 || db.changes(DatabaseHelper::RESUME_DB) > 0) {
        return result;
    }
    const TableLayout* layout = layoutOf(table);
    engine::log("Resume store: %s has no row; the default row is restored and the save repeated",
                table.c_str());
    // A table without a layout or a failed insert ends the attempt; 1 stands for failure where
    // SQLite itself reported none.
    if (layout == nullptr || (result = insertDefaultRow(db, *layout)) != 0) {
        return result != 0 ? result : 1;
    }
    result = db.executeDBStatement(DatabaseHelper::RESUME_DB, sql, values);
    // The second run has to change a row as well before it counts as a save.
    return result != 0 || db.changes(DatabaseHelper::RESUME_DB) > 0 ? result : 1;
}

// All 24 slots are always named, so the statement stays valid whatever the number of words.
int updateUsedWords(DatabaseHelper& db, const char* table, const std::vector<std::string>& words) {
    // Words past the last slot are not stored: the loop below reads the first MAX_USED_WORDS only.
    if (words.size() > static_cast<size_t>(ResumeStore::MAX_USED_WORDS)) {
        engine::log("Resume store keeps %d used words; %zu dropped", ResumeStore::MAX_USED_WORDS,
                    words.size() - static_cast<size_t>(ResumeStore::MAX_USED_WORDS));
    }
    std::string sql = std::string("UPDATE ") + table + " SET ";
    std::vector<DatabaseHelper::SqlValue> values;
    for (int i = 0; i < ResumeStore::MAX_USED_WORDS; ++i) {
        sql += "word" + std::to_string(i + 1) + "=?" + (i + 1 < ResumeStore::MAX_USED_WORDS ? ", " : "");
        // With three words, word1 to word3 take them and each later slot gets the empty mark,
        // which also wipes what an earlier save left there.
        const bool filled = static_cast<size_t>(i) < words.size();
        values.emplace_back(filled ? words[static_cast<size_t>(i)] : std::string(ResumeStore::EMPTY_SLOT));
    }
    return updateTheRow(db, table, sql, values);
}

// The bell ticks are clamped here and again in readPowerUps, so writing and reading keep to the
// same range.
int updatePowerUps(DatabaseHelper& db, const char* table, const PowerUpEffects& effects) {
    return updateTheRow(db, table,
                        std::string("UPDATE ") + table +
                            " SET tile_letters=?,multipliers=?,hall_pass=?,bell_ticks=?",
                        {effects.letters, effects.multiplierText(), int64_t{effects.hallPass},
                         int64_t{PowerUpEffects::clampBellTicks(effects.bellTicks)}});
}

// Runs body inside a savepoint: all of its statements land, or none does. Nests inside a caller's
// transaction.
template <typename Body> bool inSavepoint(DatabaseHelper& db, const char* name, Body body) {
    sql::Savepoint savepoint(db.connection(DatabaseHelper::RESUME_DB), name);
    if (!savepoint.isActive()) {
        engine::log("DB query FAILED SAVEPOINT %s (%s)", name,
                    db.connection(DatabaseHelper::RESUME_DB).errorMessage().c_str());
        return false;
    }
    // The bodies stop at their first failing step and return false; the rollback then undoes the
    // steps before it.
    if (!body()) {
        savepoint.rollback();
        return false;
    }
    // An I/O failure may have rolled the whole transaction back already: then nothing landed.
    return savepoint.release() == 0;
}

// A versus game is not resumable: it never touches the saved solo game.
bool isSaved(const GameData& record) {
    return record.getMode() != GameData::VERSUS_MODE;
}

} // namespace

// Every mode but graduation maps to the free play table, versus included, so the functions that
// write through this name check isSaved first. The same holds for the two functions below.
const char* ResumeStore::resumeTable(GameData::GameMode mode) {
    return mode == GameData::GRADUATION_MODE ? "ResumeGrad" : "ResumeFree";
}

const char* ResumeStore::usedWordsTable(GameData::GameMode mode) {
    return mode == GameData::GRADUATION_MODE ? "UsedWordsGrad" : "UsedWordsFree";
}

const char* ResumeStore::powerUpsTable(GameData::GameMode mode) {
    return mode == GameData::GRADUATION_MODE ? "PowerUpsGrad" : "PowerUpsFree";
}

// Rebuilds every table from scratch, so a saved game in them is gone once the savepoint is
// released; repairTables is the one that keeps existing data. When a step fails, the rollback
// brings the dropped tables back.
bool ResumeStore::createTables(DatabaseHelper& db) {
    const auto resume = DatabaseHelper::RESUME_DB;
    return inSavepoint(db, "createTables", [&] {
        for (const TableLayout& layout : tableLayouts()) {
            // A copied file may hold these tables already; a new one holds none, and that is no failure.
            if (db.executeDBCommand(resume, std::string("DROP TABLE IF EXISTS ") + layout.name, nullptr) !=
                    0 ||
                db.executeDBCommand(resume,
                                    std::string("CREATE TABLE ") + layout.name + " " + layout.columns + ";",
                                    nullptr) != 0) {
                return false;
            }
        }
        for (const TableLayout& layout : tableLayouts()) {
            if (insertDefaultRow(db, layout) != 0) {
                return false;
            }
            engine::log("Resume store: created %s with its default row", layout.name);
        }
        return true;
    });
}

// Goes table by table and leaves the tables and rows that exist as they are, so running it on a
// complete store changes nothing.
bool ResumeStore::repairTables(DatabaseHelper& db) {
    const auto resume = DatabaseHelper::RESUME_DB;
    return inSavepoint(db, "repairTables", [&] {
        for (const TableLayout& layout : tableLayouts()) {
            int tables = 0;
            // The name can be bound here because it is a value in sqlite_master. The count further
            // down needs it as an identifier, which SQLite does not take as a parameter, so there
            // it is part of the text.
            if (countRows(db, "select count(*) from sqlite_master where type='table' and name=?",
                          {std::string(layout.name)}, tables) != 0) {
                return false;
            }
            if (tables == 0) {
                if (db.executeDBCommand(
                        resume, std::string("CREATE TABLE ") + layout.name + " " + layout.columns + ";",
                        nullptr) != 0) {
                    return false;
                }
                engine::log("Resume store: table %s was missing; created", layout.name);
            }
            int rows = 0;
            // A table created just above is empty, so it gets its default row through this same
            // check.
            if (countRows(db, std::string("select count(*) from ") + layout.name, {}, rows) != 0) {
                return false;
            }
            if (rows == 0) {
                if (insertDefaultRow(db, layout) != 0) {
                    return false;
                }
                engine::log("Resume store: %s had no row; its default row is restored", layout.name);
            }
        }
        return true;
    });
}

std::vector<std::string> ResumeStore::tableNames() {
    std::vector<std::string> names;
    for (const TableLayout& layout : tableLayouts()) {
        names.emplace_back(layout.name);
    }
    return names;
}

// Saves the level in play as three updates of the mode's tables. A versus record counts as
// success, without a write or a report to SaveWatch. Inside a caller's transaction, true means
// that the savepoint was released; the data is final only once that transaction commits.
bool ResumeStore::persistGameData(DatabaseHelper& db, const GameData& record,
                                  const std::vector<std::string>& usedWords, const PowerUpEffects& effects) {
    if (!isSaved(record)) {
        return true;
    }
    const GameData::GameMode mode = record.getMode();
    std::vector<DatabaseHelper::SqlValue> values =
        rowValues(record, effects.savedStrikes(record.getNumStrikes()));
    // The eleventh value, for the times_used placeholder that rowUpdate appends when its second
    // argument is true.
    values.emplace_back(int64_t{record.getTimesUsed()});
    // The updates land together or not at all, even inside a caller's transaction: a row saved
    // without its words would resume with the words of an earlier level.
    const bool saved = inSavepoint(db, "persistGameData", [&] {
        return updateTheRow(db, resumeTable(mode), rowUpdate(resumeTable(mode), true), values) == 0 &&
               updateUsedWords(db, usedWordsTable(mode), usedWords) == 0 &&
               updatePowerUps(db, powerUpsTable(mode), effects) == 0;
    });
    SaveWatch::report(saved);
    return saved;
}

// Stores the state between two levels: the row is written, the word slots are emptied and the
// power-ups go back to a default PowerUpEffects. times_used is left out of the update and keeps
// its stored value.
bool ResumeStore::persistLevelCleared(DatabaseHelper& db, const GameData& record) {
    if (!isSaved(record)) {
        return true;
    }
    const GameData::GameMode mode = record.getMode();
    const bool saved = inSavepoint(db, "persistLevelCleared", [&] {
        // The level has ended: so have the power-ups in effect in it.
        return updateTheRow(db, resumeTable(mode), rowUpdate(resumeTable(mode), false),
                            rowValues(record, record.getNumStrikes())) == 0 &&
               updateUsedWords(db, usedWordsTable(mode), {}) == 0 &&
               updatePowerUps(db, powerUpsTable(mode), PowerUpEffects{}) == 0;
    });
    SaveWatch::report(saved);
    return saved;
}

// Works on a copy, so the caller's record stays on the level just won. The level number goes up by
// one, from 4 to 5 for example, before nextLevel() is applied to the copy.
bool ResumeStore::persistLevelWon(DatabaseHelper& db, const GameData& record) {
    GameData next = record;
    next.setLevel(record.getLevel() + 1);
    next.nextLevel();
    return persistLevelCleared(db, next);
}

// Saves an accepted word and, when it wins the level, the move to the next level as one
// transaction. The savepoints of the two calls nest in it, so a stop between them cannot leave the
// word stored without the level change that belongs to it.
bool ResumeStore::persistConfirmedWord(DatabaseHelper& db, const GameData& record,
                                       const std::vector<std::string>& usedWords, bool levelWon,
                                       const std::function<void()>& payApples,
                                       const PowerUpEffects& effects) {
    sql::Transaction word = db.transaction(DatabaseHelper::RESUME_DB);
    // On a win the order matters: the first save also stores times_used, which the second does not
    // write, and the second then replaces the rest of the row, the words and the power-ups.
    const bool saved =
        persistGameData(db, record, usedWords, effects) && (!levelWon || persistLevelWon(db, record));
    // Runs once whether or not the updates succeeded, and before the commit; an empty function is
    // skipped.
    if (payApples) {
        payApples();
    }
    if (!saved) {
        // Also takes back the word's own save when only the step to the next level failed.
        word.rollback();
        return false;
    }
    if (word.commit() != 0) {
        engine::log("Resume store: the word's save could not be committed (%s)",
                    db.connection(DatabaseHelper::RESUME_DB).errorMessage().c_str());
        // For a solo game the calls above have already reported success, so the failed commit
        // needs a report of its own.
        SaveWatch::report(false);
        return false;
    }
    return true;
}

// Marks the game as over and adds it to the history in one savepoint, so neither lands alone. The
// caller's record is not changed; only the copy gets in_progress 0.
bool ResumeStore::persistGameOver(DatabaseHelper& db, const GameData& record,
                                  const std::vector<std::string>& usedWords, int64_t now) {
    if (!isSaved(record)) {
        return true;
    }
    GameData over = record;
    over.setInProgress(0);
    return inSavepoint(db, "persistGameOver", [&] {
        // Saved as over already (the game over saves again after the strike's X): counted once.
        int64_t inProgress = 1;
        // Has to be read before persistGameData writes 0 over it. The first call finds 1 and
        // records the game; a second call finds 0 and only saves the tables again.
        db.connection(DatabaseHelper::RESUME_DB)
            .queryInteger(std::string("select in_progress from ") + resumeTable(record.getMode()),
                          inProgress);
        return persistGameData(db, over, usedWords) &&
               (inProgress == 0 || GameHistory::record(db, over, now));
    });
}

// Writes the level number alone and leaves the rest of the row. The record's last level is set in
// every mode, versus too, because that comes before the check.
void ResumeStore::persistLevel(DatabaseHelper& db, GameData& record) {
    record.setLastLevel(record.getLevel() - 1);
    if (!isSaved(record)) {
        return;
    }
    // The text is a short fixed table name and one int, such as UPDATE ResumeGrad SET level=7, so
    // it fits with room to spare.
    char sql[257];
    std::snprintf(sql, sizeof sql, "UPDATE %s SET level=%d", resumeTable(record.getMode()),
                  record.getLevel());
    updateTheRow(db, resumeTable(record.getMode()), sql, {});
}

// GradeCalculator supplies the whole statement, so nothing is bound here. The table name is passed
// as well so that updateTheRow can find the default row to restore if there is none.
void ResumeStore::persistGPA(DatabaseHelper& db, int gradeLevel, float gpa) {
    updateTheRow(db, "GradAchievements", GradeCalculator::buildGPAStatement(gradeLevel, gpa), {});
}

// Matches columns by name, so their order does not matter, and a name it does not know is only
// logged. A NULL column arrives as empty text, which gives 0 in the number fields.
void ResumeStore::applyResumeRow(GameData& record, int columns, char** values, char** names,
                                 const std::string& timeLimitText) {
    for (int i = 0; i < columns; ++i) {
        const std::string name = valueOrEmpty(names[i]);
        const std::string value = valueOrEmpty(values[i]);
        engine::log("%s = %s", name.c_str(), value.c_str());
        const int number = std::atoi(value.c_str());
        if (name == "level_score") {
            record.setRoundScore(value);
        } else if (name == "total_score") {
            record.setTotalScore(value);
        } else if (name == "timer") {
            // A stored timer of 45 resumes at 45; one of 0 or below is replaced by timeLimitText,
            // so a level does not resume with its time already up.
            record.setTimeRemaining(number > 0 ? value : timeLimitText);
        } else if (name == "hints") {
            record.setHints(number);
        } else if (name == "hints_used") {
            record.setHintsUsed(number);
        } else if (name == "level") {
            record.setLevel(number);
        } else if (name == "strikes") {
            record.setNumStrikes(number);
        } else if (name == "letter_bank") {
            record.setLetterBank(value);
        } else if (name == "shuffled_letter_bank") {
            record.setShuffledLetterBank(value);
        } else if (name == "in_progress") {
            record.setInProgress(number);
        } else if (name == "times_used") {
            record.setTimesUsed(number);
        }
    }
}

// Takes the slots in column order and skips the empty ones, so gaps close up: APPLE, -1, PEAR
// gives two words. The unnamed last parameter keeps the shape of a row callback.
std::vector<std::string> ResumeStore::usedWordsFromRow(int columns, char** values, char**) {
    std::vector<std::string> words;
    for (int i = 0; i < columns; ++i) {
        if (values[i] != nullptr && std::strcmp(values[i], EMPTY_SLOT) != 0) {
            words.emplace_back(values[i]);
        }
    }
    return words;
}

// The row is applied to record while the statement runs. A table without a row also ends in false,
// and record is then untouched.
bool ResumeStore::readGame(DatabaseHelper& db, GameData& record, const std::string& timeLimitText) {
    bool read = false;
    const int result = db.executeDBStatement(
        DatabaseHelper::RESUME_DB, sqlSelectResume, {}, [&](int columns, char** values, char** names) {
            applyResumeRow(record, columns, values, names, timeLimitText);
            read = true;
            return 0;
        });
    if (result != 0 || !read) {
        engine::log("No saved game could be read; starting without one");
        return false;
    }
    return true;
}

// Collects into a local value and copies it to effects only on success, so a failed read leaves
// the caller's effects as they were.
bool ResumeStore::readPowerUps(DatabaseHelper& db, PowerUpEffects& effects) {
    PowerUpEffects read;
    bool found = false;
    const int result = db.executeDBStatement(
        DatabaseHelper::RESUME_DB, sqlSelectPowerUps, {}, [&](int columns, char** values, char** names) {
            // A hall pass is in effect only for a stored 1; another number or a NULL reads as
            // none.
            for (int i = 0; i < columns; ++i) {
                const std::string name = valueOrEmpty(names[i]);
                const std::string value = valueOrEmpty(values[i]);
                if (name == "tile_letters")
                    read.letters = value;
                else if (name == "multipliers")
                    read.multipliers = PowerUpEffects::parseMultipliers(value);
                else if (name == "hall_pass")
                    read.hallPass = std::atoi(value.c_str()) == 1;
                else if (name == "bell_ticks")
                    read.bellTicks = PowerUpEffects::clampBellTicks(std::atoi(value.c_str()));
            }
            found = true;
            return 0;
        });
    if (result != 0 || !found) {
        engine::log("Resume store: no power-ups in effect could be read; the level resumes without them");
        return false;
    }
    effects = read;
    return true;
}

// words is replaced, not extended, when a row arrives. True with an empty list means a saved row
// whose slots are all empty; false means that the row was missing or the query failed.
bool ResumeStore::readUsedWords(DatabaseHelper& db, std::vector<std::string>& words) {
    bool read = false;
    const int result = db.executeDBStatement(DatabaseHelper::RESUME_DB, sqlSelectUsedWords, {},
                                             [&](int columns, char** values, char** names) {
                                                 words = usedWordsFromRow(columns, values, names);
                                                 read = true;
                                                 return 0;
                                             });
    return result == 0 && read;
}
