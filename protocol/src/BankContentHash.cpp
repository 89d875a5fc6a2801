/*
 * Computes a SHA-256 over the rows of a word database, so that two databases can be compared by
 * content rather than by file bytes. The values all go through field(), which puts a length before
 * each; the add methods build records from it, and ofDatabase() feeds them each table in rowid
 * order. The digest depends on the order of the calls: banks, then words, then bonus words.
 * cachedOf() keeps finished digests by path.
 */
#include "protocol/BankContentHash.h"

#include "sql/Connection.h"

#include <sqlite3.h>

#include <map>
#include <mutex>

namespace protocol {

namespace {

// Hashed first by the constructor; changing it changes every digest.
constexpr std::string_view DOMAIN_TAG = "quillory-banks-v1";

// Returns false so that a caller can record the reason and fail in one expression; error may be
// null.
bool fail(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

// Runs sql and hands each row to onRow; false (with the reason) when the statement fails.
template <typename OnRow>
bool eachRow(sql::Connection& db, const char* text, std::string* error, OnRow onRow) {
    sql::Statement statement = db.prepare(text);
    int rc = SQLITE_ROW;
    while ((rc = statement.step()) == SQLITE_ROW) {
        onRow(statement);
    }
    // Anything but SQLITE_DONE after the last row is a failure, even when onRow has already taken
    // some rows.
    return rc == SQLITE_DONE || fail(error, db.errorMessage());
}

} // namespace

BankContentHash::BankContentHash() {
    field(DOMAIN_TAG);
}

void BankContentHash::field(std::string_view text) {
    const auto size = static_cast<uint32_t>(text.size());
    // The length goes in as little-endian bytes whatever the host's order. Without it "AB" then
    // "C" would hash the same as "A" then "BC".
    const uint8_t prefix[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    mHash.update(prefix, sizeof prefix);
    mHash.update(text);
}

void BankContentHash::addBank(std::string_view bankLetters) {
    // The leading letter tells the kinds of record apart.
    field("B");
    field(bankLetters);
}

void BankContentHash::addWord(std::string_view bankLetters, std::string_view word,
                              std::string_view requiredWord, std::string_view difficulty) {
    field("W");
    field(bankLetters);
    field(word);
    field(requiredWord);
    field(difficulty);
}

void BankContentHash::addBonusWord(std::string_view bankLetters, std::string_view word) {
    field("X");
    field(bankLetters);
    field(word);
}

std::optional<Sha256Digest> BankContentHash::ofDatabase(const std::string& path, std::string* error) {
    sql::Connection db;
    if (db.open(path, SQLITE_OPEN_READONLY) != SQLITE_OK) {
        fail(error, "cannot open " + path + ": " + db.errorMessage());
        return std::nullopt;
    }
    BankContentHash hash;
    bool ok =
        eachRow(db, "SELECT BankLetters FROM LetterBank ORDER BY rowid", error,
                [&](const sql::Statement& row) { hash.addBank(row.columnText(0)); }) &&
        eachRow(
            db,
            "SELECT BankLetters, Word, RequiredWord, CAST(Difficulty AS TEXT) FROM WordCombos ORDER BY rowid",
            error, [&](const sql::Statement& row) {
                hash.addWord(row.columnText(0), row.columnText(1), row.columnText(2), row.columnText(3));
            });
    // The table is optional: a database without it hashes the same as one where it is empty.
    // Selecting from a missing table would fail, hence the look at the schema first.
    bool hasBonusWords = false;
    ok = ok && eachRow(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'BonusWords'", error,
                       [&](const sql::Statement&) { hasBonusWords = true; });
    ok = ok && (!hasBonusWords || eachRow(db, "SELECT BankLetters, Word FROM BonusWords ORDER BY rowid",
                                          error, [&](const sql::Statement& row) {
                                              hash.addBonusWord(row.columnText(0), row.columnText(1));
                                          }));
    if (!ok) {
        return std::nullopt;
    }
    return hash.finish();
}

std::optional<Sha256Digest> BankContentHash::cachedOf(const std::string& path, std::string* error) {
    // One hash per file for the whole process: it reads every row, and the shipped file does not
    // change while the game runs. A failure is not kept, so the next caller tries again.
    static std::mutex guard;
    static std::map<std::string, Sha256Digest> hashes;
    // Held while the file is read too, so a second caller waits and finds the digest instead of
    // reading every row again.
    std::lock_guard<std::mutex> lock(guard);
    if (const auto found = hashes.find(path); found != hashes.end()) {
        return found->second;
    }
    std::optional<Sha256Digest> hash = ofDatabase(path, error);
    if (hash) {
        hashes.emplace(path, *hash);
    }
    return hash;
}

} // namespace protocol
