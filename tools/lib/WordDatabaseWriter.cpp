#include "WordDatabaseWriter.h"

#include "sql/Connection.h"

#include <sqlite3.h>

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

// Run after the rows are committed, so duplicate bank letters fail at the unique index, not at the
// insert. ANALYZE must precede the UPDATE, because it fills the sqlite_stat1 row being changed.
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

// Copies the connection's message at the moment of failure, since later calls on the connection
// can replace it. A later success leaves the stored message alone.
class Session {
public:
    explicit Session(sql::Connection& db) : mDb(db) {}

    bool run(const std::string& sql) { return kept(mDb.exec(sql) == SQLITE_OK); }

    // Hands back the statement even when preparing failed, so the caller must test isValid().
    sql::Statement prepare(const char* sql) {
        sql::Statement statement = mDb.prepare(sql);
        kept(statement.isValid());
        return statement;
    }

    bool step(sql::Statement& statement, const std::vector<sql::Value>& values) {
        // A statement that has run must be reset before SQLite accepts new bindings. SQLITE_DONE
        // is the success result here because an INSERT returns no rows.
        statement.reset();
        return kept(statement.bindAll(values) == SQLITE_OK && statement.step() == SQLITE_DONE);
    }

    const std::string& error() const { return mError; }

private:
    bool kept(bool ok) {
        if (!ok) {
            mError = mDb.errorMessage();
        }
        return ok;
    }

    sql::Connection& mDb;
    std::string mError;
};

struct Statements {
    sql::Statement bank;
    sql::Statement word;
    sql::Statement bonus;
};

// Writes one LetterBank row plus one row per word: 8 bank words and 5 bonus words give 14 rows.
// Letters are stored as given, words in upper case.
bool insertBank(Session& session, Statements& statements, const Bank& bank) {
    if (!session.step(statements.bank, {bank.letters, int64_t{bank.difficulty}})) {
        return false;
    }
    for (std::size_t i = 0; i < bank.words.size(); ++i) {
        // The mark is text because the column is TEXT. An index past the end of the words would
        // mark none.
        const std::string required = i == bank.requiredIndex ? "1" : "0";
        if (!session.step(statements.word, {bank.letters, required, upperCase(bank.words[i].text),
                                            int64_t{bank.difficulty}})) {
            return false;
        }
    }
    for (const auto& bonus : bank.bonusWords) {
        if (!session.step(statements.bonus, {bank.letters, upperCase(bonus.text)})) {
            return false;
        }
    }
    return true;
}

bool fill(Session& session, const std::vector<Bank>& banks) {
    // The page size has to be set before the first table exists. With the journal off SQLite
    // cannot roll back, so write() deletes the file after a failure.
    const std::string setup = "PRAGMA page_size = " + std::to_string(WordDatabaseWriter::PAGE_SIZE) +
                              "; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;";
    if (!session.run(setup) || !session.run(SCHEMA) || !session.run("BEGIN")) {
        return false;
    }
    // Preparing needs the tables to exist already, hence after SCHEMA.
    Statements statements{
        session.prepare("INSERT INTO LetterBank (BankLetters, TimesUsed, Difficulty) VALUES (?, 0, ?)"),
        session.prepare(
            "INSERT INTO WordCombos (BankLetters, RequiredWord, Word, Difficulty) VALUES (?, ?, ?, ?)"),
        session.prepare("INSERT INTO BonusWords (BankLetters, Word) VALUES (?, ?)")};
    if (!statements.bank.isValid() || !statements.word.isValid() || !statements.bonus.isValid()) {
        return false;
    }
    // Insertion order becomes rowid order, so banks[n] is read back at position n.
    for (const auto& bank : banks) {
        if (!insertBank(session, statements, bank)) {
            return false;
        }
    }
    // Lets go of the statements first, as VACUUM cannot run beside unfinished ones. It cannot run
    // inside a transaction either, so COMMIT precedes it.
    statements = {};
    const std::string stamp =
        "PRAGMA user_version = " + std::to_string(WordDatabaseWriter::contentStamp(banks)) + ";";
    return session.run("COMMIT") && session.run(INDEXES) && session.run(stamp) && session.run("VACUUM");
}

void stampField(std::uint32_t& hash, const std::string& text) {
    // The text and a separator no field contains.
    for (const char c : text + '\n') {
        // The cast keeps bytes above 127 from being sign-extended. The multiplication wraps modulo
        // 2^32, which is well defined for unsigned values.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
}

} // namespace

// Order counts: the same banks in another sequence normally give another stamp.
std::int32_t WordDatabaseWriter::contentStamp(const std::vector<Bank>& banks) {
    std::uint32_t hash = 2166136261u;
    for (const auto& bank : banks) {
        stampField(hash, bank.letters);
        stampField(hash, std::to_string(bank.difficulty));
        for (std::size_t i = 0; i < bank.words.size(); ++i) {
            // The suffix makes the stamp follow the required mark, and the "+" below separates
            // bonus words from bank words: "cat=1" against "+cat".
            stampField(hash, bank.words[i].text + (i == bank.requiredIndex ? "=1" : "=0"));
        }
        for (const auto& bonus : bank.bonusWords) {
            stampField(hash, "+" + bonus.text);
        }
    }
    const auto stamp = static_cast<std::int32_t>(hash & 0x7fffffffu);
    // A new SQLite file has user_version 0, so 0 becomes 1 to stay distinct from an unstamped
    // file.
    return stamp == 0 ? 1 : stamp;
}

bool WordDatabaseWriter::write(const std::vector<Bank>& banks, const std::string& path,
                               std::string& error) const {
    const std::string temporary = path + ".tmp";
    // A leftover from an interrupted run would make CREATE TABLE fail. The result is ignored
    // because the file is usually absent.
    std::remove(temporary.c_str());
    sql::Connection db;
    if (db.open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
        error = "cannot create " + temporary + ": " + db.errorMessage();
        return false;
    }
    Session session(db);
    const bool filled = fill(session, banks);
    // Closed before the file is renamed or removed; the session's own copy of the error text
    // outlives this.
    db.close();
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
