/*
 * Installs, opens and queries two SQLite files, a word database and a store for saved games.
 * createDBIfMissing() checks the writable copy of a file and, if it is absent or fails the check,
 * puts a fresh one in its place; openDB() opens that copy. Each type has one handle and one open
 * flag, which openAt() and closeDB() keep in step. Queries go through connectionFor(), which turns
 * an unknown or unopened database into an error code before SQLite is called.
 */
#include "DatabaseHelper.h"

#include "ResumeStore.h"

#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <cstdio>

// Gives the words of one bank, drawn at random among the least used. With whole-number counts,
// "below the minimum plus one" means equal to the minimum: for counts 2, 2 and 5 the limit is 3,
// so one of the first two banks is taken.
const std::string DatabaseHelper::sqlQuerySelectLetterBank =
    "select WordCombos.BankLetters, WordCombos.RequiredWord, WordCombos.Word, WordCombos.Difficulty from "
    "WordCombos where WordCombos.BankLetters = (select LetterBank.BankLetters from LetterBank where "
    "LetterBank.TimesUsed < (SELECT MIN(LetterBank.TimesUsed) + 1 from LetterBank) order by RANDOM() LIMIT "
    "1);";
// Ends at the equals sign, as does the next query, so neither is a complete statement until a
// value for the bank's letters is appended.
const std::string DatabaseHelper::sqlQueryResume =
    "select WordCombos.BankLetters, WordCombos.RequiredWord, WordCombos.Word, WordCombos.Difficulty from "
    "WordCombos where WordCombos.BankLetters =";
const std::string DatabaseHelper::sqlQueryTimesUsed = "select TimesUsed from LetterBank where BankLetters=";
// The new count goes between the two parts and the bank's letters after the second. Without that
// condition the update would change the count of every bank.
const std::string DatabaseHelper::sqlUpdatePart1 = "update LetterBank set TimesUsed =";
const std::string DatabaseHelper::sqlUpdatePart2 = " where BankLetters =";

namespace {

bool isIOS(int platform) {
    return platform == static_cast<int>(engine::Application::Platform::OS_IPHONE) ||
           platform == static_cast<int>(engine::Application::Platform::OS_IPAD);
}

// openAt() relies on this test: for any other value handleFor() and flagFor() return null, and it
// dereferences both.
bool isKnown(DatabaseHelper::DatabaseType type) {
    return type == DatabaseHelper::WORD_DB || type == DatabaseHelper::RESUME_DB;
}

void logFailure(const std::string& sql, const char* message) {
    engine::log("DB query FAILED %s", sql.c_str());
    std::fprintf(stderr, "SQL error: %s\n", message != nullptr ? message : "(none)");
}

// Keeps the final slash: "a/b.s3db" gives "a/", and a bare file name gives an empty string.
std::string parentDirectory(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// How long the launch check waits for another process's write before it leaves the file alone.
constexpr int LAUNCH_CHECK_BUSY_MS = 250;

// The table a database of that kind must hold for the game to use it.
const char* probeStatement(DatabaseHelper::DatabaseType type) {
    // Any type but WORD_DB gets the resume query, so callers must rule out unknown types first.
    return type == DatabaseHelper::WORD_DB ? "select count(*) from LetterBank"
                                           : "select count(*) from ResumeFree";
}

} // namespace

DatabaseHelper::~DatabaseHelper() {
    if (mWordDBOpen) {
        closeDB(WORD_DB);
    }
    if (mResumeDBOpen) {
        closeDB(RESUME_DB);
    }
}

int DatabaseHelper::currentPlatform() {
    const engine::Application* app = engine::Application::getInstance();
    // Without an application object the desktop rules apply, so a path can still be worked out.
    return app != nullptr ? static_cast<int>(app->getTargetPlatform())
                          : static_cast<int>(engine::Application::Platform::OS_DESKTOP);
}

std::string DatabaseHelper::getShippedName(DatabaseType type, int platform) {
    if (type == WORD_DB) {
        // SQLite goes by a file's content, not its extension, so the .mp3 name does not hinder
        // opening it.
        return isIOS(platform) ? "Quillory4.s3db" : "Quillory4.mp3";
    }
    return type == RESUME_DB ? "resume.s3db" : "";
}

std::string DatabaseHelper::getDBPath(DatabaseType type, int platform) {
    const std::string writable = engine::FileUtils::getInstance().getWritablePath();
    if (!isKnown(type)) {
        // An unknown type yields the folder itself, which is no database path; openAt() rejects
        // such a type before using it.
        return writable;
    }
    const std::string name = type == WORD_DB ? "Quillory4" : "resume";
    if (isIOS(platform)) {
        // The parts are joined without a separator, so the writable path has to end in a slash.
        return writable + "../Library/" + name + ".s3db";
    }
    return writable + (type == WORD_DB ? name + ".mp3" : name + ".s3db");
}

sqlite3** DatabaseHelper::handleFor(DatabaseType type) {
    if (type == WORD_DB) {
        return &mWordDB;
    }
    return type == RESUME_DB ? &mResumeDB : nullptr;
}

uint8_t* DatabaseHelper::flagFor(DatabaseType type) {
    if (type == WORD_DB) {
        return &mWordDBOpen;
    }
    return type == RESUME_DB ? &mResumeDBOpen : nullptr;
}

bool DatabaseHelper::isOpen(DatabaseType type) const {
    return type == WORD_DB ? mWordDBOpen == 1 : type == RESUME_DB && mResumeDBOpen == 1;
}

// SQLite reads a file lazily, so opening a damaged one can succeed and only the probe query shows
// its state. A zero-byte file opens as an empty database and then fails at the prepare, because
// the table is absent.
bool DatabaseHelper::isUsableFile(const std::string& path, DatabaseType type) {
    sqlite3* db = nullptr;
    bool usable = false;
    // Read-write (never create) so a journal left by a crash is rolled back, not mistaken for damage.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, LAUNCH_CHECK_BUSY_MS);
        sqlite3_stmt* statement = nullptr;
        int result = sqlite3_prepare_v2(db, probeStatement(type), -1, &statement, nullptr);
        if (result == SQLITE_OK) {
            result = sqlite3_step(statement);
            // The table must hold at least one row; a count of 0 makes the file unusable just as a
            // missing table does.
            usable = result == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
        }
        // A file another process is writing is in use, not damaged: it must not be set aside.
        const int primary = result & 0xff;
        // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
        // 517 & 0xff gives 5, SQLITE_BUSY.
        usable = usable || primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return usable;
}

bool DatabaseHelper::copyShippedFile(DatabaseType type, int platform, const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string source = files.fullPathForFilename(getShippedName(type, platform));
    engine::log("Creating Database at (DB path = %s)", source.c_str());
    // A missing word file is an error, but a missing resume file is not: zero bytes are written
    // instead, which SQLite takes for a new database, and createDBIfMissing() then adds the
    // tables.
    const bool shipped = !source.empty();
    if (!shipped && type == WORD_DB) {
        // Leave no empty file behind: the next launch tries again.
        engine::log("rawData == NULL");
        return false;
    }
    const std::vector<uint8_t> data = shipped ? files.getDataFromFile(source) : std::vector<uint8_t>();
    files.createDirectory(parentDirectory(path));
    if (!files.writeDataToFile(data, path)) {
        engine::log("can not create file %s", path.c_str());
        return false;
    }
    return true;
}

void DatabaseHelper::createDBIfMissing(DatabaseType type, int platform) {
    const std::string path = getDBPath(type, platform);
    engine::log("Create DB if missing (%s)", path.c_str());
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (files.isFileExist(path)) {
        if (!isKnown(type) || isUsableFile(path, type)) {
            return;
        }
        // An empty or damaged copy would leave the game without banks or saves for good.
        engine::log("Database(%s) is empty or damaged; set aside as %s.corrupt", path.c_str(), path.c_str());
        // An earlier set-aside copy is dropped first, so at most the latest one is kept. The
        // rename clears the path for the fresh file.
        files.removeFile(path + ".corrupt");
        std::rename(path.c_str(), (path + ".corrupt").c_str());
    } else {
        engine::log("Database(%s) does not exist", path.c_str());
    }
    if (!isKnown(type) || !copyShippedFile(type, platform, path)) {
        return;
    }
    if (type == RESUME_DB) {
        engine::log("Initializing RESUME_DB");
        // A local helper with openAt() uses the path worked out for the given platform; openDB()
        // would take the running platform's path instead.
        DatabaseHelper helper;
        if (helper.openAt(RESUME_DB, path) == SQLITE_OK) {
            ResumeStore::createTables(helper);
        }
        // Also reached after a failed open; the handle is null then, and SQLite treats closing
        // null as a no-op.
        helper.closeDB(RESUME_DB);
    }
}

int DatabaseHelper::openDB(DatabaseType type) {
    return openAt(type, getDBPath(type, currentPlatform()));
}

int DatabaseHelper::openAt(DatabaseType type, const std::string& path) {
    // A second open is refused because overwriting the stored handle would leak the first
    // connection. The -1 cannot be mistaken for an SQLite result code, as none is negative.
    if (!isKnown(type) || isOpen(type)) {
        engine::log("Database error (DatabaseHelper::openDB)!");
        return -1;
    }
    engine::log("Database path =%s", path.c_str());
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error, so createDBIfMissing() has to have run
    // before.
    const int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (result != SQLITE_OK) {
        engine::log("Database error (DatabaseHelper::openDB)!");
        // SQLite usually hands out a handle even when opening fails, and that handle must be
        // closed too.
        sqlite3_close_v2(db);
        db = nullptr;
    } else {
        *flagFor(type) = 1;
        if (type == WORD_DB) {
            // Usage counts are raised after every level: a write-ahead log makes that commit cheap,
            // and a lost count after a power cut costs nothing but a little variety.
            sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                         nullptr);
        }
    }
    *handleFor(type) = db;
    return result;
}

int DatabaseHelper::closeDB(DatabaseType type) {
    sqlite3** handle = handleFor(type);
    if (handle == nullptr) {
        return -1;
    }
    // Handle and flag are reset whatever the result, so the type can be opened again afterwards.
    const int result = sqlite3_close_v2(*handle);
    *handle = nullptr;
    *flagFor(type) = 0;
    return result;
}

// Writes made on this connection up to commitTransaction() take effect together. An unknown type
// is passed over silently.
void DatabaseHelper::beginTransaction(DatabaseType type) {
    if (sqlite3** handle = handleFor(type)) {
        sqlite3_exec(*handle, "BEGIN", nullptr, nullptr, nullptr);
    }
}

void DatabaseHelper::commitTransaction(DatabaseType type) {
    if (sqlite3** handle = handleFor(type)) {
        sqlite3_exec(*handle, "COMMIT", nullptr, nullptr, nullptr);
    }
}

// Writes failure only when it returns null, so callers read it only then: 1 for an unknown type,
// SQLITE_MISUSE for a database that is not open.
sqlite3* DatabaseHelper::connectionFor(DatabaseType type, const std::string& sql, int& failure) {
    sqlite3** handle = handleFor(type);
    if (handle == nullptr) {
        logFailure(sql, "unknown database");
        failure = 1;
        return nullptr;
    }
    if (*handle == nullptr) {
        logFailure(sql, "database not open");
        failure = SQLITE_MISUSE;
    }
    return *handle;
}

int DatabaseHelper::executeDBCommand(DatabaseType type, std::string sql, DBCallback callback) {
    int failure = 0;
    sqlite3* connection = connectionFor(type, sql, failure);
    if (connection == nullptr) {
        return failure;
    }
    char* message = nullptr;
    // Passing this makes the helper the callback's first argument. On an error SQLite allocates
    // the message, which is why it goes back through sqlite3_free().
    const int result = sqlite3_exec(connection, sql.c_str(), callback, this, &message);
    if (result != SQLITE_OK) {
        logFailure(sql, message);
        sqlite3_free(message);
    }
    return result;
}

namespace {

int bindAll(sqlite3_stmt* statement, const std::vector<DatabaseHelper::SqlValue>& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] is bound to index 1.
        const int index = static_cast<int>(i) + 1;
        const DatabaseHelper::SqlValue& value = params[i];
        int result = SQLITE_OK;
        if (const auto* integer = std::get_if<int64_t>(&value)) {
            result = sqlite3_bind_int64(statement, index, *integer);
        } else if (const auto* real = std::get_if<double>(&value)) {
            result = sqlite3_bind_double(statement, index, *real);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the statement does
            // not depend on the string's lifetime.
            result = sqlite3_bind_text(statement, index, text->c_str(), static_cast<int>(text->size()),
                                       SQLITE_TRANSIENT);
        } else {
            result = sqlite3_bind_null(statement, index);
        }
        if (result != SQLITE_OK) {
            return result;
        }
    }
    return SQLITE_OK;
}

} // namespace

int DatabaseHelper::executeDBStatement(DatabaseType type, const std::string& sql,
                                       const std::vector<SqlValue>& params, const RowHandler& onRow) {
    int failure = 0;
    sqlite3* connection = connectionFor(type, sql, failure);
    if (connection == nullptr) {
        return failure;
    }
    sqlite3_stmt* statement = nullptr;
    int result =
        sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (result == SQLITE_OK) {
        result = bindAll(statement, params);
    }
    if (result == SQLITE_OK) {
        const int columns = sqlite3_column_count(statement);
        std::vector<char*> values(static_cast<size_t>(columns));
        std::vector<char*> names(static_cast<size_t>(columns));
        // On leaving the loop, result holds SQLITE_DONE, an error code, or the SQLITE_ABORT set
        // below.
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            if (!onRow) {
                continue;
            }
            for (int i = 0; i < columns; ++i) {
                // These pointers belong to SQLite and last only until the next step, so a handler
                // must copy what it keeps. An SQL NULL arrives as a null pointer.
                values[static_cast<size_t>(i)] =
                    const_cast<char*>(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
                names[static_cast<size_t>(i)] = const_cast<char*>(sqlite3_column_name(statement, i));
            }
            // A nonzero return stops the query and is reported as SQLITE_ABORT, the same contract
            // as an sqlite3_exec() callback.
            if (onRow(columns, values.data(), names.data()) != 0) {
                result = SQLITE_ABORT;
                break;
            }
        }
        if (result == SQLITE_DONE) {
            // Lets callers test for SQLITE_OK here just as with executeDBCommand().
            result = SQLITE_OK;
        }
    }
    if (result != SQLITE_OK) {
        // Read before the finalize, since later calls on the connection may replace the message.
        logFailure(sql, sqlite3_errmsg(connection));
    }
    sqlite3_finalize(statement);
    return result;
}
