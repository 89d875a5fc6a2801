#pragma once

#include "sql/Connection.h"
#include "sql/Transaction.h"
#include "sql/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Access to the game's two SQLite databases: the shipped word database (copied once into the
// writable area) and the resume database (created on first launch). Each is one sql::Connection;
// executeDBCommand stays for the game's statements kept as SQL text.
class DatabaseHelper {
public:
    enum DatabaseType { WORD_DB = 0, RESUME_DB = 1 };

    // SQLite's row callback: user data (this helper), column count, values, names.
    using DBCallback = int (*)(void*, int, char**, char**);
    // Row handler of the bound form: column count, values, names.
    using RowHandler = std::function<int(int, char**, char**)>;
    using SqlValue = sql::Value;

    DatabaseHelper() = default;
    // Closes whatever the owner left open.
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    // Copies the shipped file (or, for the resume database, creates the tables and default rows)
    // unless a usable file is already there; a damaged file is set aside first, a resume store
    // that lacks a table or a row is repaired in place. platform is the engine's target-platform code.
    void createDBIfMissing(DatabaseType type, int platform);
    // 0 on success, an SQLite code on failure, -1 when already open or for an unknown selector.
    int openDB(DatabaseType type);
    int closeDB(DatabaseType type);
    bool isOpen(DatabaseType type) const;
    // Rows changed by the connection's last statement.
    int changes(DatabaseType type);
    // Whether a transaction or savepoint is open on the connection.
    bool inTransaction(DatabaseType type);
    // A scoped transaction on the connection (a savepoint when one is already open): it lands at
    // commit() or is rolled back when it goes out of scope. On a closed connection it is inactive.
    sql::Transaction transaction(DatabaseType type);
    // Commits a transaction of the connection; a failure is logged (the file keeps what it had
    // before) and, for the resume store, counted as a failed save.
    bool commit(sql::Transaction& transaction, DatabaseType type);
    // The connection of type (closed when not open); a closed one for an unknown selector.
    sql::Connection& connection(DatabaseType type);
    // Runs SQL text; failures are logged with the statement and SQLite's message.
    int executeDBCommand(DatabaseType type, std::string sql, DBCallback callback);
    // One statement with '?' parameters bound in order, for values that come from files.
    int executeDBStatement(DatabaseType type, const std::string& sql, const std::vector<SqlValue>& params,
                           const RowHandler& onRow = {});

    // Run-time file of a database (writable path plus its name) and the shipped file's name.
    static std::string getDBPath(DatabaseType type, int platform);
    static std::string getShippedName(DatabaseType type, int platform);
    // The engine's current target platform; desktop when no application runs (tools, tests).
    static int currentPlatform();

    static const std::string sqlQuerySelectLetterBank;
    static const std::string sqlQueryResume;
    static const std::string sqlQueryTimesUsed;
    static const std::string sqlUpdatePart1;
    static const std::string sqlUpdatePart2;

    // What the launch check finds in a run-time file. Only damage sets a file aside; a file that
    // cannot be read now (a lock, a full disk, a permission) stays where it is.
    enum class FileState { USABLE, INCOMPLETE, DAMAGED, UNAVAILABLE };
    // Thorough reads every page (SQLite's own check); otherwise a word database is held to its
    // header (the file as long as the header says) and its tables, which costs next to nothing.
    static FileState checkFile(const std::string& path, DatabaseType type, bool thorough = true);

private:
    int openAt(DatabaseType type, const std::string& path, int flags);
    int openResumeStore(const std::string& path);
    static FileState checkContent(sql::Connection& db, DatabaseType type, bool thorough);
    static bool readsBanks(sql::Connection& db);
    static bool buildResumeStore(int platform, const std::string& path);
    static void repairResumeStore(const std::string& path);
    // The open connection of type, or nullptr with the statement's failure logged and its code set.
    sql::Connection* connectionFor(DatabaseType type, const std::string& sql, int& failure);
    static bool copyShippedFile(DatabaseType type, int platform, const std::string& path);

    sql::Connection mWordDB;
    sql::Connection mResumeDB;
    sql::Connection mNone; // never opened: what an unknown selector gets
};
