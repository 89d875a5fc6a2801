#include "WordDatabaseWriter.h"

#include "SqliteHandles.h"

#include <cstdint>
#include <cstdio>

namespace {

// The game reads LetterBank by position ("LIMIT 1 OFFSET n") in rowid order. SQLite would
// answer that query from the smaller covering index (alphabetical order) instead; marking
// the index "unordered" in sqlite_stat1 keeps it for lookups by letters but out of scans.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE LetterBank (
    BankLetters TEXT NOT NULL,
    TimesUsed INTEGER NOT NULL DEFAULT 0,
    Difficulty INTEGER NOT NULL
);
CREATE TABLE WordCombos (
    BankLetters TEXT NOT NULL,
    RequiredWord TEXT NOT NULL,
    Word TEXT NOT NULL,
    Difficulty INTEGER NOT NULL
);
CREATE TABLE BonusWords (
    BankLetters TEXT NOT NULL,
    Word TEXT NOT NULL
);
)sql";

constexpr const char* INDEXES = R"sql(
CREATE UNIQUE INDEX LetterBankByLetters ON LetterBank (BankLetters);
CREATE INDEX WordCombosByLetters ON WordCombos (BankLetters);
CREATE INDEX BonusWordsByLetters ON BonusWords (BankLetters);
-- Serves the solo pick (the least used banks, the difficulty nearest the level's) without
-- sorting the table; versus reads by position stay on the table (a test holds them to table order).
CREATE INDEX LetterBankByUse ON LetterBank (TimesUsed, Difficulty, BankLetters);
ANALYZE;
UPDATE sqlite_stat1 SET stat = stat || ' unordered' WHERE idx = 'LetterBankByLetters';
)sql";

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

class Session {
public:
    explicit Session(sqlite3* db) : mDb(db) {}

    bool run(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
            return true;
        }
        mError = message ? message : sqlite3_errmsg(mDb);
        sqlite3_free(message);
        return false;
    }

    SqliteStatement prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(mDb, sql, -1, &statement, nullptr) != SQLITE_OK) {
            mError = sqlite3_errmsg(mDb);
        }
        return SqliteStatement(statement);
    }

    bool step(sqlite3_stmt* statement) {
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        if (!done) {
            mError = sqlite3_errmsg(mDb);
        }
        sqlite3_reset(statement);
        return done;
    }

    const std::string& error() const { return mError; }

private:
    sqlite3* mDb;
    std::string mError;
};

struct Statements {
    SqliteStatement bank;
    SqliteStatement word;
    SqliteStatement bonus;
};

bool insertBank(Session& session, Statements& statements, const Bank& bank) {
    sqlite3_stmt* bankRow = statements.bank.get();
    sqlite3_stmt* wordRow = statements.word.get();
    sqlite3_stmt* bonusRow = statements.bonus.get();
    sqlite3_bind_text(bankRow, 1, bank.letters.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(bankRow, 2, bank.difficulty);
    if (!session.step(bankRow)) {
        return false;
    }
    for (std::size_t i = 0; i < bank.words.size(); ++i) {
        const std::string word = upperCase(bank.words[i].text);
        sqlite3_bind_text(wordRow, 1, bank.letters.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(wordRow, 2, i == bank.requiredIndex ? "1" : "0", -1, SQLITE_STATIC);
        sqlite3_bind_text(wordRow, 3, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(wordRow, 4, bank.difficulty);
        if (!session.step(wordRow)) {
            return false;
        }
    }
    for (const auto& bonus : bank.bonusWords) {
        const std::string word = upperCase(bonus.text);
        sqlite3_bind_text(bonusRow, 1, bank.letters.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(bonusRow, 2, word.c_str(), -1, SQLITE_TRANSIENT);
        if (!session.step(bonusRow)) {
            return false;
        }
    }
    return true;
}

bool fill(Session& session, const std::vector<Bank>& banks) {
    const std::string setup = "PRAGMA page_size = " + std::to_string(WordDatabaseWriter::PAGE_SIZE) +
                              "; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;";
    if (!session.run(setup) || !session.run(SCHEMA) || !session.run("BEGIN")) {
        return false;
    }
    Statements statements{
        session.prepare("INSERT INTO LetterBank (BankLetters, TimesUsed, Difficulty) VALUES (?, 0, ?)"),
        session.prepare(
            "INSERT INTO WordCombos (BankLetters, RequiredWord, Word, Difficulty) VALUES (?, ?, ?, ?)"),
        session.prepare("INSERT INTO BonusWords (BankLetters, Word) VALUES (?, ?)")};
    if (!statements.bank || !statements.word || !statements.bonus) {
        return false;
    }
    for (const auto& bank : banks) {
        if (!insertBank(session, statements, bank)) {
            return false;
        }
    }
    statements = {};
    const std::string stamp =
        "PRAGMA user_version = " + std::to_string(WordDatabaseWriter::contentStamp(banks)) + ";";
    return session.run("COMMIT") && session.run(INDEXES) && session.run(stamp) && session.run("VACUUM");
}

void stampField(std::uint32_t& hash, const std::string& text) {
    // The text and a separator no field contains.
    for (const char c : text + '\n') {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
}

} // namespace

std::int32_t WordDatabaseWriter::contentStamp(const std::vector<Bank>& banks) {
    std::uint32_t hash = 2166136261u;
    for (const auto& bank : banks) {
        stampField(hash, bank.letters);
        stampField(hash, std::to_string(bank.difficulty));
        for (std::size_t i = 0; i < bank.words.size(); ++i) {
            stampField(hash, bank.words[i].text + (i == bank.requiredIndex ? "=1" : "=0"));
        }
        for (const auto& bonus : bank.bonusWords) {
            stampField(hash, "+" + bonus.text);
        }
    }
    const auto stamp = static_cast<std::int32_t>(hash & 0x7fffffffu);
    return stamp == 0 ? 1 : stamp;
}

bool WordDatabaseWriter::write(const std::vector<Bank>& banks, const std::string& path,
                               std::string& error) const {
    const std::string temporary = path + ".tmp";
    std::remove(temporary.c_str());
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteDatabase db(raw);
    if (opened != SQLITE_OK) {
        error = "cannot create " + temporary + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
        return false;
    }
    Session session(db.get());
    const bool filled = fill(session, banks);
    db.reset();
    if (!filled) {
        error = "writing " + temporary + " failed: " + session.error();
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot move " + temporary + " to " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
