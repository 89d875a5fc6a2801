#include "store/DatabaseHelper.h"

#include "store/ResumeStore.h"
#include "store/SaveWatch.h"
#include "store/WordDatabaseRefresh.h"

#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

// A random bank among the least used: one row picked by position among them, so nothing is
// sorted (the index on TimesUsed serves the minimum, the count and the walk to the row).
const std::string DatabaseHelper::sqlQuerySelectLetterBank =
    "select WordCombos.BankLetters, WordCombos.RequiredWord, WordCombos.Word, WordCombos.Difficulty from "
    "WordCombos where WordCombos.BankLetters = (select LetterBank.BankLetters from LetterBank where "
    "LetterBank.TimesUsed = (select MIN(TimesUsed) from LetterBank) LIMIT 1 OFFSET (select abs(random()) % "
    "count(*) from LetterBank where TimesUsed = (select MIN(TimesUsed) from LetterBank)));";
const std::string DatabaseHelper::sqlQueryResume =
    "select WordCombos.BankLetters, WordCombos.RequiredWord, WordCombos.Word, WordCombos.Difficulty from "
    "WordCombos where WordCombos.BankLetters =";
const std::string DatabaseHelper::sqlQueryTimesUsed = "select TimesUsed from LetterBank where BankLetters=";
const std::string DatabaseHelper::sqlUpdatePart1 = "update LetterBank set TimesUsed =";
const std::string DatabaseHelper::sqlUpdatePart2 = " where BankLetters =";

namespace {

bool isIOS(int platform) {
    return platform == static_cast<int>(engine::Application::Platform::OS_IPHONE) ||
           platform == static_cast<int>(engine::Application::Platform::OS_IPAD);
}

bool isKnown(DatabaseHelper::DatabaseType type) {
    return type == DatabaseHelper::WORD_DB || type == DatabaseHelper::RESUME_DB;
}

void logFailure(const std::string& sql, const char* message) {
    engine::log("DB query FAILED %s", sql.c_str());
    std::fprintf(stderr, "SQL error: %s\n", message != nullptr ? message : "(none)");
}

std::string parentDirectory(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// How long the launch check waits for another process's write before it leaves the file alone.
constexpr int LAUNCH_CHECK_BUSY_MS = 250;

// "ok" from the file's own check, or the failure's SQLite code through result.
bool passesCheck(sql::Connection& db, const char* pragma, int& result) {
    sql::Statement check = db.prepare(pragma);
    bool ok = false;
    result = check.step();
    if (result == SQLITE_ROW) {
        const char* verdict = check.columnRawText(0);
        ok = verdict != nullptr && std::strcmp(verdict, "ok") == 0;
        result = SQLITE_OK;
    }
    return ok;
}

// An SQLite file cut short: fewer bytes than the page count its header vouches for (a header
// that vouches for none is left to SQLite).
bool isShorterThanItsHeader(const std::string& path) {
    uint8_t header[100];
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    if (!read || std::memcmp(header, "SQLite format 3", 16) != 0) {
        return false;
    }
    const auto big = [&header](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               uint32_t(header[at + 3]);
    };
    const uint32_t pageSize =
        header[16] == 0 && header[17] == 1 ? 65536u : uint32_t(header[16]) << 8 | header[17];
    const bool countValid = big(24) == big(92) && big(28) != 0;
    return countValid && double(size) < double(big(28)) * double(pageSize);
}

// Damage is what the file says of itself; a lock, a full disk or a permission is not damage.
bool isDamage(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

DatabaseHelper::~DatabaseHelper() = default;

int DatabaseHelper::currentPlatform() {
    const engine::Application* app = engine::Application::getInstance();
    return app != nullptr ? static_cast<int>(app->getTargetPlatform())
                          : static_cast<int>(engine::Application::Platform::OS_DESKTOP);
}

std::string DatabaseHelper::getShippedName(DatabaseType type, int platform) {
    if (type == WORD_DB) {
        return isIOS(platform) ? "Quillory4.s3db" : "Quillory4.mp3";
    }
    return type == RESUME_DB ? "resume.s3db" : "";
}

std::string DatabaseHelper::getDBPath(DatabaseType type, int platform) {
    const std::string writable = engine::FileUtils::getInstance().getWritablePath();
    if (!isKnown(type)) {
        return writable;
    }
    const std::string name = type == WORD_DB ? "Quillory4" : "resume";
    if (isIOS(platform)) {
        return writable + "../Library/" + name + ".s3db";
    }
    return writable + (type == WORD_DB ? name + ".mp3" : name + ".s3db");
}

sql::Connection& DatabaseHelper::connection(DatabaseType type) {
    if (type == WORD_DB) {
        return mWordDB;
    }
    return type == RESUME_DB ? mResumeDB : mNone;
}

bool DatabaseHelper::isOpen(DatabaseType type) const {
    return type == WORD_DB ? mWordDB.isOpen() : type == RESUME_DB && mResumeDB.isOpen();
}

DatabaseHelper::FileState DatabaseHelper::checkFile(const std::string& path, DatabaseType type,
                                                    bool thorough) {
    if (!thorough && isShorterThanItsHeader(path)) {
        return FileState::DAMAGED;
    }
    sql::Connection db;
    // Read-write (never create) so a journal left by a crash is rolled back, not mistaken for damage.
    if (db.open(path, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
        return FileState::UNAVAILABLE;
    }
    db.setBusyTimeout(LAUNCH_CHECK_BUSY_MS);
    return checkContent(db, type, thorough);
}

DatabaseHelper::FileState DatabaseHelper::checkContent(sql::Connection& db, DatabaseType type,
                                                       bool thorough) {
    int result = SQLITE_OK;
    // The word database is large: the quick check reads every page but skips the index contents.
    const char* check = type != WORD_DB ? "PRAGMA integrity_check"
                        : thorough      ? "PRAGMA quick_check"
                                        : nullptr;
    const bool sound = check == nullptr || passesCheck(db, check, result);
    if (result != SQLITE_OK) {
        return isDamage(result) ? FileState::DAMAGED : FileState::UNAVAILABLE;
    }
    if (!sound) {
        return FileState::DAMAGED;
    }
    // A statement on a missing table fails with SQLITE_ERROR: the file is sound but lacks it.
    auto missing = [&](const std::string& sql, FileState whenMissing, FileState& outcome) {
        int64_t rows = 0;
        result = db.queryInteger(sql, rows);
        if (result == SQLITE_OK && rows > 0) {
            return false;
        }
        outcome = result == SQLITE_OK || (result & 0xff) == SQLITE_ERROR || isDamage(result)
                      ? whenMissing
                      : FileState::UNAVAILABLE;
        return true;
    };
    FileState outcome = FileState::USABLE;
    if (type == WORD_DB) {
        // Without banks the game cannot be played: an empty copy is replaced like a damaged one.
        if (missing("select count(*) from LetterBank", FileState::DAMAGED, outcome) ||
            missing("select count(*) from (select 1 from WordCombos limit 1)", FileState::DAMAGED, outcome)) {
            return outcome;
        }
        return FileState::USABLE;
    }
    for (const std::string& table : ResumeStore::tableNames()) {
        if (missing("select count(*) from " + table, FileState::INCOMPLETE, outcome)) {
            return outcome;
        }
    }
    return FileState::USABLE;
}

bool DatabaseHelper::copyShippedFile(DatabaseType type, int platform, const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string source = files.fullPathForFilename(getShippedName(type, platform));
    engine::log("Creating Database at (DB path = %s)", source.c_str());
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

bool DatabaseHelper::buildResumeStore(int platform, const std::string& path) {
    // Built under a temporary name and renamed into place: a stop half-way leaves no store that
    // looks whole, and the next launch builds it again.
    const std::string building = engine::FileUtils::temporaryNameFor(path);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.removeFile(building);
    files.removeFile(building + "-journal");
    if (!copyShippedFile(RESUME_DB, platform, building)) {
        return false;
    }
    engine::log("Initializing RESUME_DB");
    bool built = false;
    {
        DatabaseHelper helper;
        built = helper.openAt(RESUME_DB, building, SQLITE_OPEN_READWRITE) == SQLITE_OK &&
                ResumeStore::createTables(helper);
        helper.closeDB(RESUME_DB);
    }
    if (built && std::rename(building.c_str(), path.c_str()) == 0) {
        return true;
    }
    engine::log("Resume store could not be made at %s; the next launch tries again", path.c_str());
    files.removeFile(building);
    files.removeFile(building + "-journal");
    return false;
}

void DatabaseHelper::createDBIfMissing(DatabaseType type, int platform) {
    const std::string path = getDBPath(type, platform);
    engine::log("Create DB if missing (%s)", path.c_str());
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!isKnown(type)) {
        return;
    }
    if (files.isFileExist(path)) {
        // The word database was read through once, when it was copied; at every later launch a
        // full check would cost a fifth of the start for a file only the game writes.
        switch (checkFile(path, type, type != WORD_DB)) {
        case FileState::USABLE:
            if (type == WORD_DB) {
                WordDatabaseRefresh::refreshIfOutdated(
                    path, files.fullPathForFilename(getShippedName(type, platform)));
            }
            return;
        case FileState::UNAVAILABLE:
            // In use by another process, or the disk or the folder refuses now: not damage.
            engine::log("Database(%s) cannot be checked now; left as it is", path.c_str());
            return;
        case FileState::INCOMPLETE:
            engine::log("Database(%s) lacks a table or a row; repairing it", path.c_str());
            repairResumeStore(path);
            return;
        case FileState::DAMAGED:
            engine::log("Database(%s) is empty or damaged; set aside as %s.corrupt", path.c_str(),
                        path.c_str());
            if (!files.setAside(path)) {
                return;
            }
            break;
        }
    } else {
        engine::log("Database(%s) does not exist", path.c_str());
    }
    if (type == RESUME_DB) {
        buildResumeStore(platform, path);
    } else if (copyShippedFile(type, platform, path) && checkFile(path, type) == FileState::DAMAGED) {
        engine::log("Database(%s) fails its check once copied; set aside as %s.corrupt", path.c_str(),
                    path.c_str());
        files.setAside(path);
    }
}

void DatabaseHelper::repairResumeStore(const std::string& path) {
    DatabaseHelper helper;
    if (helper.openAt(RESUME_DB, path, SQLITE_OPEN_READWRITE) != SQLITE_OK ||
        !ResumeStore::repairTables(helper)) {
        engine::log("Resume store at %s could not be repaired now", path.c_str());
    }
    helper.closeDB(RESUME_DB);
}

int DatabaseHelper::openDB(DatabaseType type) {
    const int platform = currentPlatform();
    const std::string path = getDBPath(type, platform);
    if (type == RESUME_DB && !isOpen(type)) {
        return openResumeStore(path);
    }
    if (type != WORD_DB || isOpen(type)) {
        return openAt(type, path, SQLITE_OPEN_READWRITE);
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    int result = SQLITE_CANTOPEN;
    if (files.isFileExist(path)) {
        result = openAt(type, path, SQLITE_OPEN_READWRITE);
        if (result == SQLITE_OK && readsBanks(mWordDB)) {
            return result;
        }
        closeDB(type);
    }
    // No copy could be made or read now (a folder that cannot be written, a full disk, a lock):
    // play goes on from the shipped file, without usage counts.
    const std::string shipped = files.fullPathForFilename(getShippedName(type, platform));
    if (shipped.empty()) {
        return result;
    }
    engine::log("Word database: %s cannot be used; reading the shipped file read-only", path.c_str());
    return openAt(type, shipped, SQLITE_OPEN_READONLY);
}

int DatabaseHelper::openResumeStore(const std::string& path) {
    int result = openAt(RESUME_DB, path, SQLITE_OPEN_READWRITE);
    int64_t tables = 0;
    if (result != SQLITE_OK ||
        mResumeDB.queryInteger("select count(*) from sqlite_master", tables) == SQLITE_OK ||
        engine::FileUtils::getInstance().canWriteTo(parentDirectory(path))) {
        return result;
    }
    // A folder that cannot be written: the write-ahead log cannot make its index file, so SQLite
    // reads nothing through a writable connection. Read-only, the saved game can still be resumed
    // and played, unsaved (the player was told at launch). Without the log's files beside it the
    // file is read as it is: a clean exit has put everything into it.
    closeDB(RESUME_DB);
    engine::log("Resume store: %s is in a folder that cannot be written; reading it read-only", path.c_str());
    result = openAt(RESUME_DB, path, SQLITE_OPEN_READONLY);
    if (result == SQLITE_OK &&
        mResumeDB.queryInteger("select count(*) from sqlite_master", tables) == SQLITE_OK) {
        return result;
    }
    closeDB(RESUME_DB);
    if (mResumeDB.openImmutable(path) != SQLITE_OK) {
        engine::log("Resume store: %s cannot be read: %s", path.c_str(), mResumeDB.errorMessage().c_str());
        return -1;
    }
    return SQLITE_OK;
}

bool DatabaseHelper::readsBanks(sql::Connection& db) {
    int64_t banks = 0;
    return db.queryInteger("select count(*) from (select 1 from LetterBank limit 1)", banks) == SQLITE_OK;
}

int DatabaseHelper::openAt(DatabaseType type, const std::string& path, int flags) {
    if (!isKnown(type) || isOpen(type)) {
        engine::log("Database error (DatabaseHelper::openDB)!");
        return -1;
    }
    engine::log("Database path =%s", path.c_str());
    sql::Connection& db = connection(type);
    const int result = db.open(path, flags);
    if (result != SQLITE_OK) {
        engine::log("Database error (DatabaseHelper::openDB)!");
    } else if ((flags & SQLITE_OPEN_READWRITE) != 0 && !db.isReadOnly()) {
        // Usage counts are raised after every level, and the play screen saves the level in play
        // every second and with every word: a write-ahead log makes those commits cheap and safe
        // against a killed process. A power cut may lose the last commits, never the file.
        db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }
    return result;
}

int DatabaseHelper::closeDB(DatabaseType type) {
    if (!isKnown(type)) {
        return -1;
    }
    return connection(type).close();
}

sql::Transaction DatabaseHelper::transaction(DatabaseType type) {
    return sql::Transaction(connection(type));
}

bool DatabaseHelper::commit(sql::Transaction& transaction, DatabaseType type) {
    if (!transaction.isActive()) {
        return false;
    }
    if (transaction.commit() != SQLITE_OK) {
        engine::log("Database error: COMMIT failed (%s); rolled back",
                    connection(type).errorMessage().c_str());
        if (type == RESUME_DB) {
            SaveWatch::report(false);
        }
        return false;
    }
    return true;
}

bool DatabaseHelper::inTransaction(DatabaseType type) {
    return connection(type).inTransaction();
}

int DatabaseHelper::changes(DatabaseType type) {
    return connection(type).changes();
}

sql::Connection* DatabaseHelper::connectionFor(DatabaseType type, const std::string& sql, int& failure) {
    if (!isKnown(type)) {
        logFailure(sql, "unknown database");
        failure = 1;
        return nullptr;
    }
    sql::Connection& db = connection(type);
    if (!db.isOpen()) {
        logFailure(sql, "database not open");
        failure = SQLITE_MISUSE;
        return nullptr;
    }
    return &db;
}

int DatabaseHelper::executeDBCommand(DatabaseType type, std::string sql, DBCallback callback) {
    int failure = 0;
    sql::Connection* db = connectionFor(type, sql, failure);
    if (db == nullptr) {
        return failure;
    }
    const int result = db->exec(sql, callback, this);
    if (result != SQLITE_OK) {
        logFailure(sql, db->errorMessage().c_str());
    }
    return result;
}

int DatabaseHelper::executeDBStatement(DatabaseType type, const std::string& sql,
                                       const std::vector<SqlValue>& params, const RowHandler& onRow) {
    int failure = 0;
    sql::Connection* db = connectionFor(type, sql, failure);
    if (db == nullptr) {
        return failure;
    }
    sql::Statement statement = db->prepare(sql);
    int result = statement.bindAll(params);
    if (result == SQLITE_OK) {
        const int columns = statement.columnCount();
        std::vector<char*> values(static_cast<size_t>(columns));
        std::vector<char*> names(static_cast<size_t>(columns));
        while ((result = statement.step()) == SQLITE_ROW) {
            if (!onRow) {
                continue;
            }
            for (int i = 0; i < columns; ++i) {
                values[static_cast<size_t>(i)] = const_cast<char*>(statement.columnRawText(i));
                names[static_cast<size_t>(i)] = const_cast<char*>(statement.columnName(i));
            }
            if (onRow(columns, values.data(), names.data()) != 0) {
                result = SQLITE_ABORT;
                break;
            }
        }
        if (result == SQLITE_DONE) {
            result = SQLITE_OK;
        }
    }
    if (result != SQLITE_OK) {
        logFailure(sql, db->errorMessage().c_str());
    }
    return result;
}
