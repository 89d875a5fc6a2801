#include "protocol/BankContentHash.h"

#include <sqlite3.h>

namespace protocol {

namespace {

constexpr std::string_view DOMAIN_TAG = "quillory-banks-v1";

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? std::string_view(text, sqlite3_column_bytes(statement, column))
                           : std::string_view();
}

bool fail(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

// Runs sql and hands each row to onRow; false (with the reason) when the statement fails.
template <typename OnRow> bool eachRow(sqlite3* db, const char* sql, std::string* error, OnRow onRow) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return fail(error, sqlite3_errmsg(db));
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        onRow(statement);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE || fail(error, sqlite3_errmsg(db));
}

} // namespace

BankContentHash::BankContentHash() {
    field(DOMAIN_TAG);
}

void BankContentHash::field(std::string_view text) {
    const auto size = static_cast<uint32_t>(text.size());
    const uint8_t prefix[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    mHash.update(prefix, sizeof prefix);
    mHash.update(text);
}

void BankContentHash::addBank(std::string_view bankLetters) {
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

std::optional<Sha256Digest> BankContentHash::ofDatabase(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fail(error, std::string("cannot open ") + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    BankContentHash hash;
    const bool ok =
        eachRow(db, "SELECT BankLetters FROM LetterBank ORDER BY rowid", error,
                [&](sqlite3_stmt* row) { hash.addBank(columnText(row, 0)); }) &&
        eachRow(
            db,
            "SELECT BankLetters, Word, RequiredWord, CAST(Difficulty AS TEXT) FROM WordCombos ORDER BY rowid",
            error, [&](sqlite3_stmt* row) {
                hash.addWord(columnText(row, 0), columnText(row, 1), columnText(row, 2), columnText(row, 3));
            });
    sqlite3_close_v2(db);
    if (!ok) {
        return std::nullopt;
    }
    return hash.finish();
}

} // namespace protocol
